/*
 * Drives a real status bar through application state and checks what a user would see: its texts,
 * its pixels and the effect of its buttons. The fixture builds one state and one bar on it; a test
 * changes the state, types, or clicks, then reads the bar back and compares it with the state or
 * with the file on disk. Results expected at once are checked straight after the action, while
 * counting, saving, loading and colouring are polled with waitUntil, since they may finish later.
 * Tests that need real caret positions or syntax colours also show an editor on the same state.
 */
#include "ViewReading.h"

#include "app/AppTestSupport.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "editor/SyntaxRules.h"
#include "look/Theme.h"
#include "ui/status/StatusBarView.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using namespace ViewReading;

namespace {

// The tests find the two buttons by these tooltips, so rewording a tooltip in the bar means
// changing it here too.
const QString lineEndingsTip = QStringLiteral("Кликните для конвертации LF ↔ CRLF");
const QString languageTip = QStringLiteral("Язык подсветки");

// Members are built in the order state, bar, editor and destroyed in reverse, so the bar and the
// editor, which hold a reference to the state, go before it. Keep that order when adding members.
class StatusBarViewTest : public testing::Test
{
protected:
    StatusBarViewTest()
    {
        // 760 is wide enough for the full statistics text; the ellipsis test shrinks the bar from
        // this width and later returns to it.
        bar.resize(760, bar.sizeHint().height());
        bar.show();
    }
    // The appearance is set through a free function rather than on the fixture, so a test that
    // ends in dark mode, or leaves early on a failed ASSERT, would pass it on to the next one.
    // Resetting it here covers both.
    ~StatusBarViewTest() override { setAppearance(AppearanceMode::light); }

    // The order of the list matters: tests read value(0) as the statistics and value(1) as the
    // caret text. value() gives an empty string when the index is out of range, so a missing label
    // fails a comparison instead of crashing.
    QStringList texts() const { return visibleTexts(bar); }

    // Names are reused, both between tests and by the two cases of the guarded file, so each use
    // writes its content before opening the path.
    QString fileIn(const QString &name, const QByteArray &bytes) const
    {
        return FileFixtures::writeFile(TestEnvironment::scratch() + u'/' + name, bytes);
    }

    // Opens the language menu as a click does; the caller closes it.
    QMenu *openLanguageMenu()
    {
        // This works because click() returns while the menu is still open; a menu that ran its own
        // blocking loop would hold the test here.
        buttonWithToolTip(bar, languageTip)->click();
        QMenu *menu = bar.findChild<QMenu *>();
        // A plain EXPECT, because ASSERT macros need a function returning void. The pointer may
        // therefore be null, and callers check it.
        EXPECT_TRUE(menu && menu->isVisible());
        return menu;
    }

    // Picks the entry by its visible text. ASSERT and FAIL leave just this helper, not the test
    // that called it, so the test goes on and its own checks must notice that the language did not
    // change.
    void chooseLanguage(const QString &name)
    {
        QMenu *menu = openLanguageMenu();
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == name) {
                action->trigger();
                // trigger() runs the action without closing the popup, so it has to be closed by
                // hand.
                menu->close();
                return;
            }
        }
        FAIL() << "no menu entry " << qPrintable(name);
    }

    // The real editor beside the bar, shown, bound to the same state.
    EditorView &showEditor()
    {
        // Assigning replaces an editor from an earlier call, which leaves references returned by
        // that call dangling. Call this once per test.
        editor = std::make_unique<EditorView>(*state);
        editor->resize(640, 420);
        editor->show();
        // Caret rectangles and mouse clicks depend on a laid out, visible window, so the editor is
        // handed back after it has been exposed and pending events have run.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QCoreApplication::processEvents();
        return *editor;
    }

    std::unique_ptr<AppState> state = makeState();
    StatusBarView bar {*state};
    std::unique_ptr<EditorView> editor;
};

// The colour the editor paints the character at `position` of the first
// line in; invalid when it is left uncoloured.
QColor firstLineColourAt(const EditorView &editor, int position)
{
    const QTextBlock block = editor.textView()->document()->firstBlock();
    // Reads the formats stored on the block's layout, where a syntax highlighter puts its colours
    // without touching the document's own character formats. The first range covering the position
    // wins; a range with start 0 and length 3 covers positions 0, 1 and 2, but not 3.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.start <= position && position < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

QColor keywordColour()
{
    return SyntaxRules::color(SyntaxRules::Role::keyword).resolved();
}

TEST_F(StatusBarViewTest, ANewEmptyNoteShowsOneLineTheFirstColumnAndSaved)
{
    EXPECT_EQ(texts(), (QStringList {QStringLiteral("строк 1 · слов 0 · симв. 0"), QStringLiteral("Ln 1, Col 1"),
                                     QStringLiteral("Текст"), QStringLiteral("LF"), QStringLiteral("UTF-8"),
                                     QStringLiteral("Сохранено")}));

    // The same bar is drawn in both appearances, so this also checks that it repaints with the new
    // colours after a switch rather than keeping those it was built with.
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        setAppearance(mode);
        const auto appearance = mode == AppearanceMode::dark ? Theme::Appearance::dark : Theme::Appearance::light;
        const QImage image =
            Screenshots::save(bar, QStringLiteral("status-bar-saved-%1").arg(AppearanceModes::rawValue(mode)));
        EXPECT_TRUE(near(image.pixelColor(2, 2), Theme::chrome.resolved(appearance)));
        QLabel *savedLabel = nullptr;
        for (QLabel *label : bar.findChildren<QLabel *>()) {
            if (label->text() == u"Сохранено")
                savedLabel = label;
        }
        ASSERT_TRUE(savedLabel);
        // geometry() is relative to the label's parent, so it matches the image of the bar as long
        // as the label sits directly in the bar.
        EXPECT_TRUE(shows(image, savedLabel->geometry(), Theme::savedGreen.resolved(appearance), 40));
    }
}

TEST_F(StatusBarViewTest, TypingShowsTheDotAtOnceAndSavedOnceTheTextIsOnDisk)
{
    TestEditor editor(*state);
    const QString text = QStringLiteral("Привет, мир 👩‍👩‍👧\nвторая");
    editor.type(text);
    // There is no wait between typing and this check: the saved text has to vanish immediately.
    // The screenshot is likewise taken before the first wait, while the dot is still there.
    EXPECT_FALSE(texts().contains(QStringLiteral("Сохранено")));
    const QImage dirty = Screenshots::save(bar, QStringLiteral("status-bar-unsaved"));
    const QLabel *dot = nullptr;
    for (const QLabel *label : bar.findChildren<QLabel *>()) {
        if (label->toolTip() == u"Есть несохранённые изменения")
            dot = label;
    }
    ASSERT_TRUE(dot && dot->isVisible());
    EXPECT_TRUE(near(dirty.pixelColor(dot->geometry().center()), Theme::accent.resolved()));

    // The family emoji is one character made of five code points.
    ASSERT_TRUE(TestEnvironment::waitUntil(
        [&] { return texts().value(0) == QStringLiteral("строк 2 · слов 4 · симв. 20"); }))
        << qPrintable(texts().value(0));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return texts().contains(QStringLiteral("Сохранено")); }));
    EXPECT_EQ(QString::fromUtf8(FileFixtures::readFile(state->store().notes().value(0).url)), text);
}

TEST_F(StatusBarViewTest, LongStatisticsAreCutToOneLineEndingInAnEllipsis)
{
    TestEditor editor(*state);
    // Six characters, the space included, repeated 123456 times give 740736 characters, which
    // makes the statistics long enough to be cut.
    editor.type(QStringLiteral("слово ").repeated(123'456));
    const QString full = QStringLiteral("строк 1 · слов 123456 · симв. 740736");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return texts().value(0) == full; })) << qPrintable(texts().value(0));

    bar.resize(480, bar.height());
    // Waits for the text to differ from the full one before looking up the label, because the
    // label is found by its current, shortened text.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return texts().value(0) != full; }));
    const QLabel *statistics = nullptr;
    for (const QLabel *label : bar.findChildren<QLabel *>()) {
        if (label->text() == texts().value(0))
            statistics = label;
    }
    ASSERT_TRUE(statistics);
    const QString shown = statistics->text();
    EXPECT_TRUE(shown.endsWith(u'…')) << qPrintable(shown);
    // Without the ellipsis the rest must be an exact beginning of the full text, so the cut is at
    // the end and not in the middle.
    EXPECT_TRUE(full.startsWith(shown.chopped(1))) << qPrintable(shown);
    EXPECT_LE(statistics->fontMetrics().horizontalAdvance(shown), statistics->width()) << "one line, within the bar";
    EXPECT_EQ(statistics->toolTip(), full);
    Screenshots::save(bar, QStringLiteral("status-bar-cut-statistics"));

    bar.resize(760, bar.height());
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return texts().value(0) == full; }));
    // The tooltip carries the full text while it is cut and is emptied once everything fits again.
    EXPECT_TRUE(statistics->toolTip().isEmpty());
}

TEST_F(StatusBarViewTest, ALoadInTheBackgroundShowsLoadingUntilItsCountsArrive)
{
    QStringList whileLoading;
    // Must be connected before the file is opened, because the signal is expected during openFile.
    // The slot reads the texts while loading is still on, and Qt runs slots in connection order,
    // so one the bar made in its constructor has already run.
    QObject::connect(&state->document(), &OpenDocument::isLoadingChanged, &bar, [&] {
        if (state->isLoading())
            whileLoading = texts();
    });
    state->openFile(fileIn(QStringLiteral("large.txt"), QByteArray(100, 'x')));
    EXPECT_EQ(whileLoading.value(0), QStringLiteral("Загрузка…"));
    EXPECT_TRUE(TestEnvironment::waitUntil(
        [&] { return texts().value(0) == QStringLiteral("строк 1 · слов 1 · симв. 100"); }));
}

// No editor takes part: the values go straight into the state and the bar must show them unchanged
// and without a wait. The state therefore already holds numbers counted from 1.
TEST_F(StatusBarViewTest, TheCaretTextFollowsTheEditorsReport)
{
    state->setCursorLine(12);
    state->setCursorColumn(7);
    EXPECT_EQ(texts().value(1), QStringLiteral("Ln 12, Col 7"));
}

TEST_F(StatusBarViewTest, AClickInTheEditorShowsTheLineAndColumnClicked)
{
    state->openFile(fileIn(QStringLiteral("lines.txt"), "first line\nвторая строка\nthird\n"));
    PlainTextView *view = showEditor().textView();
    // Block numbers start at 0, so block 1 is the second line. Seven steps right of its start is
    // column 8, counting from 1. The letters before it are Cyrillic, so counting UTF-8 bytes would
    // give a different column.
    QTextCursor target(view->document()->findBlockByNumber(1));
    target.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 7);
    const QRect caretRect = view->cursorRect(target);
    // cursorRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, caretRect.center());
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return texts().value(1) == QStringLiteral("Ln 2, Col 8"); }))
        << qPrintable(texts().value(1));
}

TEST_F(StatusBarViewTest, TheLineEndingsButtonConvertsAndTheFileIsRewrittenWithThem)
{
    const QString path = fileIn(QStringLiteral("lines.txt"), "one\ntwo\n");
    state->openFile(path);
    TestEditor editor(*state);
    buttonWithToolTip(bar, lineEndingsTip)->click();
    EXPECT_TRUE(texts().contains(QStringLiteral("CRLF")));
    EXPECT_FALSE(texts().contains(QStringLiteral("Сохранено")));
    EXPECT_TRUE(state->notice().has_value());
    // Nothing here asks for a save; the conversion alone has to lead to one. The saved text is
    // awaited separately, since the new bytes can be on disk before the bar reports it.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return FileFixtures::readFile(path) == "one\r\ntwo\r\n"; }));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return texts().contains(QStringLiteral("Сохранено")); }));

    buttonWithToolTip(bar, lineEndingsTip)->click();
    EXPECT_TRUE(texts().contains(QStringLiteral("LF")));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return FileFixtures::readFile(path) == "one\ntwo\n"; }));
}

// With the small thresholds 64 bytes load in the background and more than
// 128 are read-only.
TEST_F(StatusBarViewTest, TheLineEndingsButtonDoesNothingWhileLoadingOrOnAReadOnlyDocument)
{
    const struct
    {
        const char *name;
        qsizetype size;
        bool waitForTheLoad;
    } cases[] = {{"loading", 100, false}, {"read-only", 200, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes(c.size, 'x');
        const QString path = fileIn(QStringLiteral("guarded.txt"), bytes);
        state->openFile(path);
        if (c.waitForTheLoad) {
            ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
        }
        // Proves each case is in the state it is meant to test: 100 bytes must still be loading
        // right after opening, while 200 bytes must have finished, leaving the size limit as the
        // reason for refusal.
        ASSERT_EQ(state->isLoading(), !c.waitForTheLoad);
        // Drops whatever opening the file may have reported, so a notice found below can only have
        // come after this point.
        state->clearNotice();
        buttonWithToolTip(bar, lineEndingsTip)->click();
        EXPECT_TRUE(texts().contains(QStringLiteral("LF")));
        EXPECT_FALSE(state->isDirty());
        EXPECT_FALSE(state->notice().has_value());
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
        // Leaves time for an unwanted save to reach the disk; comparing the bytes at once could
        // pass before it happened.
        TestEnvironment::spin(200);
        EXPECT_EQ(FileFixtures::readFile(path), bytes);
        // Both cases use the same path, so the tab is closed to let the next one open the file
        // afresh.
        state->closeTab(state->activeTabID().value());
    }
}

TEST_F(StatusBarViewTest, AFileReadAsWindows1251ShowsItsEncodingUntilItsFirstSave)
{
    const QString path = fileIn(QStringLiteral("cp1251.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    state->openFile(path);
    TestEditor editor(*state);
    EXPECT_TRUE(texts().contains(QStringLiteral("CP1251")));
    editor.type(QStringLiteral("Привет!"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return texts().contains(QStringLiteral("UTF-8")); }));
    // Read without another wait, so the label must not change to UTF-8 before the converted file
    // has been written.
    EXPECT_EQ(FileFixtures::readFile(path), QStringLiteral("Привет!").toUtf8());
}

TEST_F(StatusBarViewTest, AChosenLanguageColoursTheEditorAndStaysWithItsTabAcrossSwitches)
{
    state->openFile(fileIn(QStringLiteral("first.txt"), "def main():\n    return 1\n"));
    const QUuid first = state->activeTabID().value();
    state->openFile(fileIn(QStringLiteral("second.rs"), "fn main() {}\n"));
    const QUuid second = state->activeTabID().value();
    EXPECT_TRUE(texts().contains(QStringLiteral("Rust")));
    const EditorView &shown = showEditor();

    state->activateTab(first);
    // The colour check below needs the new text in place; otherwise it would read the first
    // character of the Rust file, which is a coloured keyword.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return shown.textView()->string().startsWith(u"def"); }));
    EXPECT_FALSE(firstLineColourAt(shown, 0).isValid()) << "a .txt file is plain text";
    chooseLanguage(QStringLiteral("Python"));
    EXPECT_EQ(state->syntaxLanguage(), Language::python);
    EXPECT_TRUE(texts().contains(QStringLiteral("Python")));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] { return near(firstLineColourAt(shown, 0), keywordColour()); }))
        << "\"def\" is a Python keyword";
    Screenshots::save(*editor, QStringLiteral("status-bar-python-chosen"));

    state->activateTab(second);
    EXPECT_TRUE(texts().contains(QStringLiteral("Rust")));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] {
        // The text is checked along with the colour because both files begin with a keyword.
        // Colour alone would already be satisfied by the text of the previous tab.
        return shown.textView()->string().startsWith(u"fn") && near(firstLineColourAt(shown, 0), keywordColour());
    }));
    state->activateTab(first);
    // The file is still named .txt and nothing was chosen again, so Python can only come from the
    // earlier choice kept for this tab.
    EXPECT_EQ(state->syntaxLanguage(), Language::python);
    EXPECT_TRUE(texts().contains(QStringLiteral("Python")));
    EXPECT_TRUE(TestEnvironment::waitUntil([&] {
        return shown.textView()->string().startsWith(u"def") && near(firstLineColourAt(shown, 0), keywordColour());
    }));
}

TEST_F(StatusBarViewTest, TheMenuListsEveryLanguageInOrder)
{
    QMenu *menu = openLanguageMenu();
    ASSERT_TRUE(menu);
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries.append(action->text());
    menu->close();
    // Comparing whole lists catches a missing, extra or moved entry. A separator is an action too
    // and would appear as an empty string.
    EXPECT_EQ(entries, (QStringList {QStringLiteral("Текст"), QStringLiteral("Swift"), QStringLiteral("Python"),
                                     QStringLiteral("JavaScript"), QStringLiteral("JSON"), QStringLiteral("HTML/XML"),
                                     QStringLiteral("CSS"), QStringLiteral("Shell"), QStringLiteral("C/C++"),
                                     QStringLiteral("Rust")}));
}

TEST_F(StatusBarViewTest, TheInvisiblesButtonAndTheStateStayInStep)
{
    QAbstractButton *button = nullptr;
    for (QAbstractButton *b : bar.findChildren<QAbstractButton *>()) {
        // Matched by its beginning, so the rest of the tooltip is free to change.
        if (b->toolTip().startsWith(QStringLiteral("Показать невидимые символы")))
            button = b;
    }
    ASSERT_TRUE(button);
    const QRect whole = button->rect();
    EXPECT_TRUE(shows(button->grab().toImage(), whole, Theme::statusText.resolved(), 24)) << "the pilcrow is drawn";
    // Both directions are covered: the click must change the state, then setting the state must
    // change the button. Each time one colour has to be present and the other absent, so a button
    // painting both would fail.
    button->click();
    EXPECT_TRUE(state->showInvisibles());
    const QImage on = Screenshots::save(*button, QStringLiteral("status-bar-invisibles-on"));
    EXPECT_TRUE(shows(on, whole, Theme::accent.resolved(), 24));
    EXPECT_FALSE(shows(on, whole, Theme::statusText.resolved(), 24));
    state->setShowInvisibles(false);
    const QImage off = button->grab().toImage();
    EXPECT_TRUE(shows(off, whole, Theme::statusText.resolved(), 24));
    EXPECT_FALSE(shows(off, whole, Theme::accent.resolved(), 24));
}

// Whether `color` is `from` blended towards `to` by some amount.
bool between(const QColor &color, const QColor &from, const QColor &to, int tolerance)
{
    const double span = std::max({std::abs(to.red() - from.red()), std::abs(to.green() - from.green()),
                                  std::abs(to.blue() - from.blue())});
    // Estimates how far along the blend the colour lies: its summed channel distance from `from`,
    // divided by the whole distance. From 240,240,240 to 100,100,100, the colour 170,170,170 gives
    // 210 / 420 = 0.5, and the blend at 0.5 is the same colour, so it matches. 100,240,240 gives
    // 140 / 420, whose blend is about 193 in each channel, far outside a tolerance of 10.
    const double t = std::clamp(double(std::abs(color.red() - from.red()) + std::abs(color.green() - from.green())
                                       + std::abs(color.blue() - from.blue()))
                                    / (std::abs(to.red() - from.red()) + std::abs(to.green() - from.green())
                                       + std::abs(to.blue() - from.blue())),
                                0.0, 1.0);
    const QColor blend = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                          float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                          float(from.blueF() + (to.blueF() - from.blueF()) * t));
    // Equal end colours leave nothing to blend, and span is then 0, so the answer is false.
    return span > 0 && near(color, blend, tolerance);
}

TEST_F(StatusBarViewTest, TheLanguageAndLineEndingsButtonsShowNoBezelEvenUnderThePointer)
{
    for (const QString &toolTip : {languageTip, lineEndingsTip}) {
        SCOPED_TRACE(toolTip.toStdString());
        QAbstractButton *button = buttonWithToolTip(bar, toolTip);
        ASSERT_TRUE(button);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        // The event alone is not enough: styles decide on hover drawing by underMouse(), which
        // reports this attribute.
        button->setAttribute(Qt::WA_UnderMouse);
        const QImage image = Screenshots::save(bar, QStringLiteral("status-bar-hovered-button"));
        // Three pixels are added on each side so that a frame drawn just outside the button is
        // caught too.
        const QRect area = button->geometry().adjusted(-3, -3, 3, 3);
        int text = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Smoothed glyph edges mix the text colour with the background, so those mixtures
                // are allowed; a pixel of some other tint ends the test at once and reports its
                // place.
                ASSERT_TRUE(between(pixel, Theme::chrome.resolved(), Theme::statusText.resolved(), 10))
                    << "at " << x << "," << y << ": " << qPrintable(pixel.name());
                text += near(pixel, Theme::statusText.resolved(), 40) ? 1 : 0;
            }
        }
        // An area with no text at all would pass the pixel check above, so at least one pixel has
        // to be close to the full text colour.
        EXPECT_GT(text, 0) << "its text is drawn";
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
}

} // namespace
