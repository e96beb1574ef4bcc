#include "ui/PaletteListModel.h"
#include "ui/PaletteView.h"

#include "ViewTestSupport.h"
#include "app/AppTestSupport.h"
#include "app/AppearanceMode.h"
#include "app/Shortcuts.h"
#include "editor/Theme.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "ui/UiStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using AppTestSupport::writeNote;

const QString keysHint = QStringLiteral("↑↓ выбрать · ⏎ открыть · ⎋ закрыть");

// The palette as the main window shows it: the card on a window of the
// editor's colour, with room around it for its shadow.
class PaletteViewTest : public testing::Test
{
protected:
    PaletteViewTest()
    {
        writeNote(QStringLiteral("Строки кода.txt"), "Строки кода\nfor (;;) {}", 300);
        writeNote(QStringLiteral("Покупки.txt"), "Покупки\nмолоко", 200);
        for (int i = 1; i <= 10; ++i)
            writeNote(QStringLiteral("Заметка %1.txt").arg(i), QStringLiteral("Заметка %1\n").arg(i).toUtf8(), 100 - i);
        state = AppTestSupport::makeState();
        state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/строка.txt"), "x"));
        host.resize(PaletteView::cardWidth + 80, 560);
        host.setAutoFillBackground(true);
        open();
    }

    // Opens the palette and makes its card anew, as every opening does.
    void open()
    {
        palette().show(*state);
        view = std::make_unique<PaletteView>(palette(), &host);
        view->move(40, 24);
        host.show();
        view->show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    PaletteModel &palette() { return state->palette(); }
    QLineEdit *field() const { return view->field(); }
    QListView *list() const { return view->list(); }
    QModelIndex rowIndex(int row) const { return list()->model()->index(row, 0); }

    void type(const QString &text) { ViewTestSupport::typeText(field(), text); }

    // The titles of the rows, in the list's order.
    QStringList titles() const
    {
        QStringList result;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            result.append(rowIndex(row).data().toString());
        return result;
    }

    // A row as a person reads it: title, subtitle and shortcut label.
    QString rowText(int row) const
    {
        QStringList parts {rowIndex(row).data().toString(),
                           rowIndex(row).data(PaletteListModel::SubtitleRole).toString()};
        const QString shortcut = rowIndex(row).data(PaletteListModel::ShortcutRole).toString();
        if (!shortcut.isEmpty())
            parts.append(shortcut);
        return parts.join(QStringLiteral(" | "));
    }

    // The texts of the card's labels that are showing, top to bottom.
    QStringList shownLabels() const
    {
        QStringList texts;
        for (const QLabel *label : view->findChildren<QLabel *>()) {
            if (label->isVisibleTo(view.get()) && !label->text().isEmpty())
                texts.append(label->text());
        }
        return texts;
    }

    bool rowIsInView(int row) const { return list()->viewport()->rect().contains(list()->visualRect(rowIndex(row))); }

    QPoint centreOfRow(int row) const { return list()->visualRect(rowIndex(row)).center(); }

    // The row's rectangle in the host's image.
    QRect rowInHost(int row) const
    {
        const QRect rect = list()->visualRect(rowIndex(row));
        return QRect(list()->viewport()->mapTo(&host, rect.topLeft()), rect.size());
    }

    void movePointer(const QPoint &position)
    {
        QMouseEvent move(QEvent::MouseMove, position, list()->viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &move);
    }

    QString activeTitle() const { return state->activeTab() ? state->activeTab()->title() : QString(); }

    std::unique_ptr<AppState> state;
    QWidget host;
    std::unique_ptr<PaletteView> view;
};

// How many pixels of the rectangle are within a small distance of `colour`.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 40)
                ++count;
        }
    }
    return count;
}

// Whether some pixel of the rectangle is drawn in the accent's orange, even
// thinly: much more red than blue.
bool hasAccentInk(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() - pixel.blue() > 60)
                return true;
        }
    }
    return false;
}

TEST_F(PaletteViewTest, OpensWithTheFieldFocusedOnTheFirstTwelveCommands)
{
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->text(), QString());
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("Файл или команда…"));
    EXPECT_EQ(titles(), (QStringList {QStringLiteral("Новая заметка"), QStringLiteral("Открыть файл…"),
                                      QStringLiteral("Сохранить как…"), QStringLiteral("Quick Note"),
                                      QStringLiteral("Найти"), QStringLiteral("Найти и заменить"),
                                      QStringLiteral("Закрыть вкладку"), QStringLiteral("Показать невидимые символы"),
                                      QStringLiteral("Номера строк"), QStringLiteral("Минимапа"),
                                      QStringLiteral("Перейти к строке…"), QStringLiteral("Открыть папку заметок")}));
    EXPECT_EQ(rowText(0), u"Новая заметка | команда | " + Shortcuts::text(Shortcuts::Command::newNote));
    EXPECT_EQ(rowText(5), u"Найти и заменить | команда | " + Shortcuts::text(Shortcuts::Command::findAndReplace));
    EXPECT_EQ(rowText(8), QStringLiteral("Номера строк | команда"));
    EXPECT_EQ(shownLabels(), (QStringList {QStringLiteral("12 результатов"), keysHint}));
    EXPECT_EQ(view->width(), PaletteView::cardWidth);
    EXPECT_LE(list()->height(), PaletteView::listMaximumHeight);

    // Only the highlighted row carries the accent bar and the accent "⏎".
    const QImage image = host.grab().toImage();
    const QColor accent = Theme::accent.resolved();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const QRect rect = rowInHost(row);
        const bool highlighted = row == 0;
        EXPECT_EQ(pixelsNear(image, QRect(rect.left(), rect.top() + 2, 2, rect.height() - 4), accent) > 0,
                  highlighted)
            << "the accent bar";
        EXPECT_EQ(hasAccentInk(image, QRect(rect.right() - 30, rect.top(), 30, rect.height())), highlighted)
            << "the accent return mark";
    }
}

TEST_F(PaletteViewTest, TypingRanksCommandsTabsAndNotesByTheirScore)
{
    type(QStringLiteral("строк"));
    EXPECT_EQ(palette().query(), QStringLiteral("строк"));
    // The open file and the note score highest; commands tied at one score
    // stay in their own order.
    EXPECT_EQ(titles(), (QStringList {QStringLiteral("строка.txt"), QStringLiteral("Строки кода"),
                                      QStringLiteral("Номера строк"), QStringLiteral("Перейти к строке…"),
                                      QStringLiteral("Убрать пробелы в конце строк"),
                                      QStringLiteral("Схлопнуть пустые строки"),
                                      QStringLiteral("Удалить повторяющиеся строки"),
                                      QStringLiteral("Сортировать строки")}));
    EXPECT_EQ(rowText(0), QStringLiteral("строка.txt | открытый файл"));
    EXPECT_EQ(rowText(1), QStringLiteral("Строки кода | заметка"));
    EXPECT_EQ(shownLabels(), (QStringList {QStringLiteral("8 результатов"), keysHint}));

    field()->clear();
    type(QStringLiteral("сорт"));
    EXPECT_EQ(titles().value(0), QStringLiteral("Сортировать строки"));
    EXPECT_TRUE(rowIndex(0).data(PaletteListModel::SelectedRole).toBool());

    type(QStringLiteral("щщщ"));
    EXPECT_FALSE(list()->isVisibleTo(view.get()));
    EXPECT_EQ(shownLabels(), (QStringList {QStringLiteral("Ничего не найдено"), QStringLiteral("0 результатов"), keysHint}));
    const QString before = activeTitle();
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_FALSE(palette().isVisible());
    EXPECT_EQ(activeTitle(), before) << "Return with nothing found only closes the palette";
}

TEST_F(PaletteViewTest, ArrowsWrapAroundAndKeepTheHighlightedRowInView)
{
    type(QStringLiteral("а"));
    const int count = list()->model()->rowCount();
    ASSERT_EQ(count, PaletteModel::matchLimit);
    ASSERT_EQ(list()->height(), PaletteView::listMaximumHeight);
    const int caret = field()->cursorPosition();

    QTest::keyClick(field(), Qt::Key_Up);
    EXPECT_EQ(palette().selectedIndex(), count - 1);
    EXPECT_TRUE(rowIsInView(count - 1));
    EXPECT_FALSE(rowIsInView(0));
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(palette().selectedIndex(), 0);
    EXPECT_TRUE(rowIsInView(0));
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(palette().selectedIndex(), 1);
    EXPECT_TRUE(rowIndex(1).data(PaletteListModel::SelectedRole).toBool());
    EXPECT_FALSE(rowIndex(0).data(PaletteListModel::SelectedRole).toBool());
    // The keys move the highlight, never the caret in the field.
    EXPECT_EQ(field()->text(), QStringLiteral("а"));
    EXPECT_EQ(field()->cursorPosition(), caret);
}

TEST_F(PaletteViewTest, ReturnRunsTheHighlightedEntry)
{
    type(QStringLiteral("Заметка"));
    QTest::keyClick(field(), Qt::Key_Down);
    const QString chosen = rowIndex(1).data().toString();
    ASSERT_TRUE(chosen.startsWith(QStringLiteral("Заметка "))) << chosen.toStdString();
    ASSERT_NE(chosen, rowIndex(0).data().toString());

    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_FALSE(palette().isVisible());
    EXPECT_EQ(activeTitle(), chosen) << "the note opens in the active tab";
}

TEST_F(PaletteViewTest, EscapeClosesWithoutRunningAnythingAndTheNextOpeningStartsBlank)
{
    // A window that binds Escape itself does not take it from the palette.
    int windowEscapes = 0;
    QShortcut shortcut(QKeySequence(Qt::Key_Escape), &host);
    QObject::connect(&shortcut, &QShortcut::activated, [&windowEscapes] { ++windowEscapes; });
    const QString before = activeTitle();
    type(QStringLiteral("Покупки"));

    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(palette().isVisible());
    EXPECT_EQ(windowEscapes, 0);
    EXPECT_EQ(activeTitle(), before);

    open();
    EXPECT_EQ(field()->text(), QString());
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(list()->model()->rowCount(), PaletteModel::blankQueryLimit);
    EXPECT_EQ(palette().selectedIndex(), 0);
}

TEST_F(PaletteViewTest, ThePointerHighlightsARowAndAClickRunsTheClickedRow)
{
    const int minimap = int(titles().indexOf(QStringLiteral("Минимапа")));
    movePointer(centreOfRow(minimap));
    EXPECT_EQ(palette().selectedIndex(), minimap);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list()->viewport(), &leave);
    EXPECT_EQ(palette().selectedIndex(), minimap) << "leaving a row keeps it highlighted";

    // The arrows still lead while the pointer rests on a row.
    movePointer(centreOfRow(2));
    QTest::keyClick(field(), Qt::Key_Down);
    movePointer(centreOfRow(2) + QPoint(5, 1));
    EXPECT_EQ(palette().selectedIndex(), 3);

    const int goToLine = int(titles().indexOf(QStringLiteral("Перейти к строке…")));
    const bool minimapShown = state->showMinimap();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, QPoint(list()->viewport()->width() - 4,
                                                                     centreOfRow(goToLine).y()));
    EXPECT_FALSE(palette().isVisible());
    EXPECT_TRUE(state->goToLineVisible()) << "the clicked row runs, its empty middle included";
    EXPECT_EQ(state->showMinimap(), minimapShown);
}

TEST_F(PaletteViewTest, RendersInLightAndDark)
{
    writeNote(QStringLiteral("Очень длинный заголовок.txt"),
              QString(QStringLiteral("Очень длинный заголовок заметки, ") + QString(u'ж').repeated(120)).toUtf8(), 400);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->store().notes().size() == 13; }));
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        const QString name = AppearanceModes::rawValue(mode);
        SCOPED_TRACE(name.toStdString());
        state->setAppearanceMode(mode);
        open();
        QPalette backdrop = host.palette();
        backdrop.setColor(QPalette::Window, Theme::editorBackground.resolved());
        host.setPalette(backdrop);

        const QImage blank = Screenshots::save(host, u"palette-" + name);
        const QColor card = Theme::panel.resolved();
        EXPECT_EQ(blank.pixelColor(view->geometry().center().x(), view->y() + 4).rgb(), card.rgb());
        EXPECT_GT(pixelsNear(blank, QRect(rowInHost(0).left(), rowInHost(0).top() + 2, 2, 10),
                             Theme::accent.resolved()),
                  0);
        EXPECT_GT(pixelsNear(blank, rowInHost(1), QGuiApplication::palette().color(QPalette::Text)), 0)
            << "the titles are drawn in the text colour";

        type(QStringLiteral("заметк"));
        const QStringList shown = titles();
        const auto longTitle = std::find_if(shown.cbegin(), shown.cend(), [](const QString &title) {
            return title.startsWith(QStringLiteral("Очень длинный"));
        });
        ASSERT_NE(longTitle, shown.cend());
        const int longRow = int(longTitle - shown.cbegin());
        list()->scrollTo(rowIndex(longRow));
        const QImage typed = Screenshots::save(host, u"palette-query-" + name);
        // The long title is cut short of its subtitle, which keeps its place
        // at the row's right inset, with the row's spacing clear between.
        const QRect row = rowInHost(longRow);
        const QColor background = typed.pixelColor(row.right() - 2, row.top() + 1);
        const int subtitleLeft = row.right() - 15
                                 - QFontMetrics(UiStyle::font(11)).horizontalAdvance(QStringLiteral("заметка"));
        EXPECT_EQ(pixelsNear(typed, QRect(subtitleLeft - 9, row.top(), 8, row.height()), background), 8 * row.height())
            << "the title stops short of the subtitle";
        EXPECT_LT(pixelsNear(typed, QRect(subtitleLeft, row.top(), 40, row.height()), background), 40 * row.height())
            << "the subtitle is drawn at the right";
        palette().hide();
    }
}

} // namespace
