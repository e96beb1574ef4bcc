/*
 * Checks the menu bar against a real AppState: the rows, their shortcuts, and the marks that show
 * state. The fixture builds the menus anew for each test; triggering an item changes the state,
 * and a changed state moves the marks in the menus. Items that open another window go through a
 * callback, which the fixture records by id.
 */
#include "shell/MenuBar.h"

#include "app/AppState.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

// Lets a failed comparison print one row a line. It is outside the unnamed namespace because
// GoogleTest finds PrintTo by the argument's namespace, and Qt's types are in the global one.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '\n' << list.join(u'\n').toStdString();
}

namespace {

// The menu as a person reads it: one line per row, the shortcut after a bar,
// "—" for a divider, a submenu's rows indented under "> title".
QStringList describe(const QMenu *menu, const QString &indent = {})
{
    QStringList lines;
    // Separators are tested first, then submenus; what remains is a plain item. A nested call adds
    // two spaces, so an item in the search submenu reads "  Найти… | Ctrl+F".
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines.append(indent + u"—");
        } else if (action->menu()) {
            lines.append(indent + u"> " + action->text());
            lines += describe(action->menu(), indent + u"  ");
        } else {
            // shortcut() gives the first binding alone; second bindings have a test of their own.
            const QString keys = action->shortcut().toString(QKeySequence::NativeText);
            lines.append(indent + action->text() + (keys.isEmpty() ? QString() : u" | " + keys));
        }
    }
    return lines;
}

// Searches depth first and returns the first item whose text is exactly the title, or null. A
// submenu's own title is compared before its rows, so titles of submenus can be found as well.
QAction *findAction(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == title)
            return action;
        if (action->menu()) {
            if (QAction *found = findAction(action->menu(), title))
                return found;
        }
    }
    return nullptr;
}

// Holds one state and one menu bar for a test. Members are destroyed in reverse order, so the
// window with its menus goes before the state they refer to.
class MenuBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AppState::Thresholds thresholds;
        // With this limit the 200-byte documents below open read-only, while the ones of a few
        // bytes stay editable.
        thresholds.readOnlyBytes = 128;
        state = std::make_unique<AppState>(thresholds);
        MenuBar::build(window.menuBar(), *state, [this](const QString &id) { opened.append(id); });
    }

    // Looks through the top-level menus in order. A title that is not there is reported by name,
    // since a null pointer alone would not tell which one was wanted.
    QAction *action(const QString &title)
    {
        for (const QAction *top : window.menuBar()->actions()) {
            if (QAction *found = findAction(top->menu(), title))
                return found;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    // Loading can go on after openFile returns, so the helper waits for it to end before the tests
    // look at line endings or marks.
    void openFile(const QByteArray &bytes)
    {
        state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), bytes));
        ASSERT_TRUE(TestEnvironment::waitUntil([this] { return !state->isLoading(); }));
    }

    std::unique_ptr<AppState> state;
    QMainWindow window;
    QStringList opened;
};

TEST_F(MenuBarTest, HasEveryMenuItemDividerAndShortcutInOrder)
{
    const QList<QAction *> menus = window.menuBar()->actions();
    QStringList titles;
    for (const QAction *menu : menus)
        titles.append(menu->text());
    EXPECT_EQ(titles, (QStringList {u"Файл"_qs, u"Правка"_qs, u"Вид"_qs, u"Текст"_qs, u"Справка"_qs}));
    // Must hold before the loop below, which uses the menu index to read the five lists in
    // expected.
    ASSERT_EQ(menus.size(), 5);

    // One list for each menu, in the form describe gives. Divider rows count like the others, the
    // one that ends the third list included.
    const QStringList expected[] = {
        {
            u"Новая заметка | Ctrl+N"_qs,
            u"Новая вкладка | Ctrl+T"_qs,
            u"Quick Note"_qs,
            u"—"_qs,
            u"Открыть… | Ctrl+O"_qs,
            u"Открыть папку заметок"_qs,
            u"—"_qs,
            u"Сохранить | Ctrl+S"_qs,
            u"Сохранить как… | Ctrl+Shift+S"_qs,
            u"Закрыть вкладку | Ctrl+W"_qs,
            u"—"_qs,
            u"Настройки… | Ctrl+,"_qs,
            u"—"_qs,
            u"Выход | Ctrl+Q"_qs,
        },
        {
            u"Отменить | Ctrl+Z"_qs,
            // The desktop's own binding, which differs between desktops.
            u"Повторить | "_qs + QKeySequence(QKeySequence::Redo).toString(QKeySequence::NativeText),
            u"—"_qs,
            u"Вырезать | Ctrl+X"_qs,
            u"Копировать | Ctrl+C"_qs,
            u"Вставить | Ctrl+V"_qs,
            u"Выделить всё | Ctrl+A"_qs,
            u"—"_qs,
            u"Палитра файлов и команд… | Ctrl+K"_qs,
            u"> Поиск"_qs,
            u"  Найти… | Ctrl+F"_qs,
            u"  Найти и заменить… | Ctrl+Alt+F"_qs,
            u"  —"_qs,
            u"  Следующее совпадение | Ctrl+G"_qs,
            u"  Предыдущее совпадение | Ctrl+Shift+G"_qs,
            u"  —"_qs,
            u"  Перейти к строке… | Ctrl+L"_qs,
            u"> Операции со строками"_qs,
            u"  Переместить строку вверх | Meta+Ctrl+Up"_qs,
            u"  Переместить строку вниз | Meta+Ctrl+Down"_qs,
            u"  Дублировать строку | Ctrl+D"_qs,
            u"  Удалить строку | Meta+Shift+K"_qs,
        },
        {
            u"Показать невидимые | Ctrl+Alt+I"_qs,
            u"—"_qs,
            u"Следующая вкладка | Ctrl+Shift+]"_qs,
            u"Предыдущая вкладка | Ctrl+Shift+["_qs,
            u"—"_qs,
            u"> Переносы строк"_qs,
            u"  LF (Unix/Mac)"_qs,
            u"  CRLF (Windows)"_qs,
            u"—"_qs,
        },
        {
            u"Сортировать строки"_qs,
            u"Удалить повторяющиеся строки"_qs,
            u"Убрать пробелы в конце строк"_qs,
            u"Схлопнуть пустые строки"_qs,
            u"—"_qs,
            u"> Регистр"_qs,
            u"  ВЕРХНИЙ"_qs,
            u"  нижний"_qs,
        },
        {
            u"Сочетания клавиш Kaldry | Ctrl+Shift+/"_qs,
        },
    };
    for (qsizetype i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(describe(menus.at(i)->menu()), expected[i]) << titles.at(i).toStdString();
        QMenu *menu = menus.at(i)->menu();
        menu->adjustSize();
        Screenshots::save(*menu, QStringLiteral("menu-%1").arg(i + 1));
    }
}

TEST_F(MenuBarTest, CombinationsTheRussianLayoutCannotTypeHaveASecondBinding)
{
    // value(1) gives an empty sequence when there is no second binding, so a missing one fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(action(u"Следующая вкладка"_qs)->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(action(u"Предыдущая вкладка"_qs)->shortcuts().value(1), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    EXPECT_EQ(action(u"Сочетания клавиш Kaldry"_qs)->shortcuts().value(1), QKeySequence(Qt::Key_F1));
}

TEST_F(MenuBarTest, NoItemIsEverDisabled)
{
    openFile(QByteArray(200, 'x'));
    ASSERT_TRUE(state->isReadOnly());
    for (const QAction *top : window.menuBar()->actions()) {
        for (const QString &line : describe(top->menu())) {
            // Turns a row back into a title: "  Найти… | Ctrl+F" becomes "Найти…" and "> Поиск"
            // becomes "Поиск". Dividers are skipped, having no title to look up.
            const QString title = line.trimmed().section(u" | "_qs, 0, 0).remove(u"> "_qs);
            if (title != u"—") {
                EXPECT_TRUE(action(title)->isEnabled()) << title.toStdString();
            }
        }
    }
}

TEST_F(MenuBarTest, TheInvisiblesMarkFollowsTheStateWhoeverChangesIt)
{
    QAction *invisibles = action(u"Показать невидимые"_qs);
    EXPECT_FALSE(invisibles->isChecked());
    state->setShowInvisibles(true);
    EXPECT_TRUE(invisibles->isChecked());
    invisibles->trigger();
    EXPECT_FALSE(state->showInvisibles());
    EXPECT_FALSE(invisibles->isChecked());
    invisibles->trigger();
    EXPECT_TRUE(state->showInvisibles());
    EXPECT_TRUE(invisibles->isChecked());
}

TEST_F(MenuBarTest, TheLineEndingsItemsAreARadioPairThatFollowsTheDocument)
{
    openFile("a\nb\n");
    QAction *lf = action(u"LF (Unix/Mac)"_qs);
    QAction *crlf = action(u"CRLF (Windows)"_qs);
    EXPECT_TRUE(lf->isChecked());
    EXPECT_FALSE(crlf->isChecked());

    // Choosing the marked one changes nothing and keeps its mark.
    lf->trigger();
    EXPECT_TRUE(lf->isChecked());
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(state->notice());

    // The choice alone makes the document dirty and announces the coming save in a notice; the
    // text was not edited.
    crlf->trigger();
    EXPECT_EQ(state->lineEndings(), u"CRLF");
    EXPECT_TRUE(state->isDirty());
    EXPECT_EQ(state->notice(), u"Переносы строк: CRLF — файл будет пересохранён"_qs);
    EXPECT_FALSE(lf->isChecked());
    EXPECT_TRUE(crlf->isChecked());

    // Another document brings its own line endings, and the mark moves back.
    openFile("c\n");
    EXPECT_TRUE(lf->isChecked());
    EXPECT_FALSE(crlf->isChecked());
}

TEST_F(MenuBarTest, ChoosingCrlfOnAReadOnlyDocumentKeepsTheLfMark)
{
    openFile(QByteArray(200, 'x'));
    ASSERT_TRUE(state->isReadOnly());
    // A checkable QAction changes its own mark when triggered, whether or not the state accepts
    // the choice. The mark therefore has to be put back to LF.
    action(u"CRLF (Windows)"_qs)->trigger();
    EXPECT_EQ(state->lineEndings(), u"LF");
    EXPECT_TRUE(action(u"LF (Unix/Mac)"_qs)->isChecked());
    EXPECT_FALSE(action(u"CRLF (Windows)"_qs)->isChecked());
    EXPECT_FALSE(state->isDirty());
}

TEST_F(MenuBarTest, ShortcutsReachTheirOperations)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    state->newTab();
    // Remembers the new tab, so that the keys for the next and previous tab can be seen to leave
    // it and come back.
    const std::optional<QUuid> second = state->activeTabID();

    QTest::keyClick(window.windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(state->palette().isVisible());
    state->palette().hide();

    QTest::keyClick(window.windowHandle(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_NE(state->activeTabID(), second);
    QTest::keyClick(window.windowHandle(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(state->activeTabID(), second);

    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_L, Qt::ControlModifier);
    // F1 and Ctrl+comma open a window through the callback; Ctrl+L sets a flag in the state
    // instead.
    EXPECT_EQ(opened, (QStringList {u"shortcuts"_qs, u"settings"_qs}));
    EXPECT_TRUE(state->goToLineVisible());
}

} // namespace
