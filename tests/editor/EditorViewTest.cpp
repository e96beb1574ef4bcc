/*
 * Runs a shown EditorView against an AppState built over note files, and compares what the text
 * view shows with what the state reports and what the files hold. A typical test writes its notes,
 * makes the state, then shows the editor; the note written with the smaller number is listed first
 * and is the one open at the start. Edits go in through the view as key events or slot calls and
 * reach the file through the state, at the latest when the editor is destroyed. That is why
 * several tests reset the editor by hand and then question the state alone.
 */
#include "MarkedText.h"
#include "ViewTestSupport.h"
#include "app/AppTestSupport.h"
#include "editor/EditorView.h"
#include "editor/LineNumberRulerView.h"
#include "editor/SyntaxHighlighter.h"
#include "look/Fonts.h"
#include "support/FileFixtures.h"
#include "support/QStringPrinter.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using FileFixtures::readFile;

namespace {

// Notes load and save on the spot, and none is read-only.
AppState::Thresholds editorThresholds()
{
    AppState::Thresholds t = smallThresholds();
    // 2^40 bytes is far above the size of the notes written here, so tests that need background
    // loading or a read-only note lower one limit to 64. The cast comes before the shift because
    // shifting a 32-bit int by 40 is undefined.
    t.backgroundBytes = qint64(1) << 40;
    t.readOnlyBytes = qint64(1) << 40;
    t.noticeLifetime = std::chrono::seconds(30);
    return t;
}

// The caller owns the editor, which works on `state` by reference. A window that never appears is
// recorded with ADD_FAILURE, since the ASSERT macros can't be used in a function that returns a
// value; the test then goes on with the editor it gets.
std::unique_ptr<EditorView> showEditor(AppState &state, QSize size = QSize(640, 420))
{
    auto editor = std::make_unique<EditorView>(state);
    editor->resize(size);
    editor->show();
    editor->activateWindow();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        ADD_FAILURE() << "the editor was never shown";
    // The view settles (focus, colours, reports) after it is made.
    QCoreApplication::processEvents();
    return editor;
}

// One key press carrying `text`, as a keyboard sends a character outside
// the basic plane.
void typeKey(QWidget *widget, const QString &text)
{
    // The key code is 0, so only the text says what was typed. sendEvent delivers before it
    // returns and takes no ownership, which is why the event can live on the stack and the caller
    // can check the result at once.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

// Reads the file of the first note in the store afresh on each call, so it can be polled while a
// save is pending. The store must hold at least one note, because first() has nothing to return
// from an empty list.
QString noteText(const AppState &state)
{
    return QString::fromUtf8(readFile(const_cast<AppState &>(state).store().notes().first().url));
}

// The numbers start at 1 and each line ends in a newline, so the text closes with an empty line:
// lines(2) is "строка 1\nстрока 2\n".
QString lines(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("строка %1\n").arg(i);
    return text;
}

TEST(EditorView, TypedTextReachesTheNoteFileAndALoadWritesNothing)
{
    const QString path = writeNote(QStringLiteral("Первая.txt"), "first line\n", 60);
    // Taken before the state exists, so that a write during the load itself would change the time
    // as well.
    const QDateTime loadedAt = QFileInfo(path).lastModified();
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    EXPECT_EQ(view->string(), QStringLiteral("first line\n"));
    EXPECT_EQ(state->findModel().textView(), view);

    // Gives a save wrongly scheduled by the load 300 ms to happen before the file time is
    // compared.
    TestEnvironment::spin(300);
    EXPECT_FALSE(state->isDirty());
    EXPECT_EQ(QFileInfo(path).lastModified(), loadedAt) << "a load is not an edit";

    ViewTestSupport::type(view, QStringLiteral("Привет, "));
    // The dirty flags are checked before the wait below lets the event loop run, because the save
    // that follows clears them.
    EXPECT_TRUE(state->isDirty());
    EXPECT_TRUE(state->activeTab()->isDirty());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return noteText(*state) == u"Привет, first line\n"; }));
    EXPECT_FALSE(state->isDirty());
}

TEST(EditorView, ASecondNoteReplacesTheTextAndClearsUndo)
{
    writeNote(QStringLiteral("A.txt"), "note A\nsecond line", 10);
    writeNote(QStringLiteral("B.txt"), "note B", 20);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    ASSERT_EQ(view->string(), QStringLiteral("note A\nsecond line"));
    // 18 is the end of the text: six units of "note A", the newline and eleven units of "second
    // line".
    ViewTestSupport::putCaret(*view, 18);
    ViewTestSupport::type(view, QStringLiteral("!"));
    EXPECT_EQ(state->cursorLine(), 2);

    // The id is kept because the state is about to move on to the other note, and the file of A
    // still has to be found afterwards.
    const QUuid a = state->store().notes().at(0).id;
    state->openNote(state->store().notes().at(1).id);
    EXPECT_EQ(view->string(), QStringLiteral("note B"));
    EXPECT_EQ(ViewTestSupport::caret(*view), 0);
    EXPECT_FALSE(view->document()->isUndoAvailable());
    EXPECT_FALSE(state->isDirty());
    // There is no wait before this read: switching notes has to write the pending "!" at once and
    // not leave it to the autosave.
    EXPECT_EQ(QString::fromUtf8(readFile(state->store().note(a)->url)), QStringLiteral("note A\nsecond line!"));

    // Undo steps kept from A would put its text into B here, and the next save would carry that
    // into B's file.
    ViewTestSupport::press(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->string(), QStringLiteral("note B")) << "nothing of the first note is left to undo";
    QCoreApplication::processEvents();
    EXPECT_EQ(state->cursorLine(), 1);
    EXPECT_EQ(state->cursorColumn(), 1);
}

TEST(EditorView, ALargeNoteLoadingInTheBackgroundTakesNoTypingAndIsNoEdit)
{
    AppState::Thresholds thresholds = editorThresholds();
    // Big.txt has 4 + 300 = 304 bytes and goes over this limit, while the five bytes of Small.txt
    // still load on the spot.
    thresholds.backgroundBytes = 64;
    writeNote(QStringLiteral("Small.txt"), "small", 10);
    const QByteArray big = QByteArray("big\n") + QByteArray(300, 'x');
    const QString bigPath = writeNote(QStringLiteral("Big.txt"), big, 20);
    const QDateTime loadedAt = QFileInfo(bigPath).lastModified();
    const auto state = makeState(thresholds);
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();

    state->openNote(state->store().notes().at(1).id);
    ASSERT_TRUE(state->isLoading());
    EXPECT_FALSE(view->isEditable());
    // Text accepted now would be lost or mixed in when the loaded text arrives, so the view has to
    // stay empty as well as clean.
    ViewTestSupport::type(view, QStringLiteral("typed while loading"));
    EXPECT_EQ(view->string(), QString());
    EXPECT_FALSE(state->isDirty());

    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(view->string(), QString::fromLatin1(big));
    EXPECT_TRUE(view->isEditable());
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(view->document()->isUndoAvailable());
    // The same check as for a small note: a save set off by the late arrival of the text would
    // show in the file time.
    TestEnvironment::spin(300);
    EXPECT_EQ(QFileInfo(bigPath).lastModified(), loadedAt);
}

TEST(EditorView, ALongTextGoingInRefusesInputAndGivesWayToTheNextTab)
{
    // 401 lines go in at ten a slice, so the insertion takes about forty slices and can be
    // interrupted midway. The file itself is read on the spot, as it is far below the background
    // limit.
    const QByteArray longText = QByteArray("Длинная\n") + QByteArray("line of the long note\n").repeated(400);
    const QString longPath = writeNote(QStringLiteral("Длинная.txt"), longText, 20);
    writeNote(QStringLiteral("Short.txt"), "short", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    // Has to be set before the long note is opened, or its text could go in with larger slices and
    // be finished too early.
    view->setLoadSliceLines(10);
    // Finds a note by its title and not by its place in the list. Short.txt is looked up as
    // "short", which is its text and not its file name. An unknown title gives a null id.
    const auto noteNamed = [&](const QString &title) {
        for (const Note &note : state->store().notes()) {
            if (note.title == title)
                return note.id;
        }
        return QUuid();
    };

    state->openNote(noteNamed(QStringLiteral("Длинная")));
    ASSERT_TRUE(view->isLoadingText());
    EXPECT_FALSE(view->isEditable());
    ViewTestSupport::type(view, QStringLiteral("typed while it goes in"));
    EXPECT_FALSE(state->isDirty());
    // The view holds only part of the text at this point. A state that read it from there would
    // take a fragment for the whole note.
    EXPECT_EQ(state->liveText(), QString::fromUtf8(longText)) << "the state reads the whole text meanwhile";

    QCoreApplication::processEvents();
    // Confirms that the switch below really happens in the middle of the insertion; with the text
    // already in, the test would prove nothing.
    ASSERT_TRUE(view->isLoadingText());
    state->openNote(noteNamed(QStringLiteral("short")));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !view->isLoadingText(); }));
    // Leaves time for a slice of the abandoned text to turn up, which would then stand after
    // "short".
    TestEnvironment::spin(100);
    EXPECT_EQ(view->string(), QStringLiteral("short"));
    EXPECT_TRUE(view->isEditable());
    // Saving the half-filled view when the tab changed would have cut this file short.
    EXPECT_EQ(readFile(longPath), longText) << "the long note was never written over";
}

TEST(EditorView, ClosingTheViewHandsTheLastEditsToTheState)
{
    writeNote(QStringLiteral("Note.txt"), "text", 10);
    const auto state = makeState(editorThresholds());
    auto editor = showEditor(*state);
    ViewTestSupport::putCaret(*editor->textView(), 4);
    ViewTestSupport::type(editor->textView(), QStringLiteral(" and more"));
    // Destroying the editor is the step under test. The checks below run without the event loop in
    // between, so the writing and the handing over must both be done inside this call.
    editor.reset();
    EXPECT_EQ(noteText(*state), QStringLiteral("text and more")) << "written before the autosave delay";
    // The find model has to let go of the view, or it would keep a pointer to a destroyed widget.
    EXPECT_EQ(state->findModel().textView(), nullptr);
    EXPECT_EQ(state->liveText(), QStringLiteral("text and more"));
}

TEST(EditorView, TheStateReadsALoadedTextFromTheEditorAndTakesItBackWhenTheEditorGoes)
{
    const QByteArray text = "Заметка\nс текстом";
    const QString path = writeNote(QStringLiteral("Заметка.txt"), text, 10);
    const auto state = makeState(editorThresholds());
    auto editor = showEditor(*state);
    state->openNote(state->store().notes().constFirst().id);
    EXPECT_EQ(state->currentText(), QString::fromUtf8(text));

    // With the editor gone the state has nowhere to read from, so it must have taken the text over
    // during the destruction.
    editor.reset();
    EXPECT_EQ(state->currentText(), QString::fromUtf8(text));
    EXPECT_EQ(state->liveText(), QString::fromUtf8(text));
    // Closing relies on the text taken back above: had the state been left with an empty string,
    // the note would look empty here although its file is not.
    state->closeTab(*state->activeTabID());
    EXPECT_EQ(readFile(path), text) << "a note with text is never taken for an empty one";
}

TEST(EditorView, AWrittenTextStaysInTheEditorAloneUntilTheEditorGoes)
{
    const QString path = writeNote(QStringLiteral("Note.txt"), "text", 10);
    const auto state = makeState(editorThresholds());
    auto editor = showEditor(*state);
    ViewTestSupport::putCaret(*editor->textView(), 4);
    ViewTestSupport::type(editor->textView(), QStringLiteral(" and more"));
    // Saves directly instead of waiting for the autosave, so the moment after which the state
    // needs no copy of its own is known exactly.
    ASSERT_TRUE(state->flushCore(false));
    EXPECT_EQ(readFile(path), QByteArray("text and more"));
    EXPECT_EQ(state->currentText(), QStringLiteral("text and more"));
    EXPECT_TRUE(state->document().heldText().isEmpty()) << "a copy beside the editor's";

    // Here the ownership of the text changes: heldText was empty while the editor lived and has to
    // be filled before the view is destroyed.
    editor.reset();
    EXPECT_EQ(state->document().heldText(), QStringLiteral("text and more"));
}

TEST(EditorView, TheCaretReportsItsLineAndColumnInUtf16Units)
{
    writeNote(QStringLiteral("Note.txt"), "ab\ncd", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();

    struct Case
    {
        qsizetype start;
        qsizetype length;
        qint64 line;
        qint64 column;
    };
    const Case cases[] = {{0, 0, 1, 1}, {3, 0, 2, 1}, {4, 0, 2, 2}, {5, 0, 2, 3}, {4, -3, 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // A selection made backwards reports its start too.
        QTextCursor cursor(view->document());
        cursor.setPosition(int(c.start));
        cursor.setPosition(int(c.start + c.length), QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        EXPECT_EQ(state->cursorLine(), c.line);
        EXPECT_EQ(state->cursorColumn(), c.column);
    }

    // Offset 5 is the end of "cd". Two letters and an emoji of two units follow, so the caret
    // stands 2 + 2 + 2 = 6 units into the line, which is column 7.
    ViewTestSupport::putCaret(*view, 5);
    ViewTestSupport::type(view, QStringLiteral("жё"));
    typeKey(view, QStringLiteral("\U0001F600"));
    EXPECT_EQ(state->cursorLine(), 2);
    EXPECT_EQ(state->cursorColumn(), 7) << "the emoji counts two units";
    ViewTestSupport::press(view, Qt::Key_Return);
    EXPECT_EQ(state->cursorLine(), 3);
    EXPECT_EQ(state->cursorColumn(), 1);

    // A long line is one line, however many display blocks hold it.
    view->setDocumentText(QStringLiteral("x\n") + QString(40'000, u'a') + QStringLiteral("\ny"));
    // The text has three lines, so a count above three shows that the long one was split and that
    // block numbers can't serve as line numbers.
    ASSERT_GT(view->document()->blockCount(), 3);
    view->selectRange(2 + 30'000, 0);
    EXPECT_EQ(state->cursorLine(), 2);
    EXPECT_EQ(state->cursorColumn(), 30'001);
    view->selectRange(40'003, 0);
    EXPECT_EQ(state->cursorLine(), 3);
    EXPECT_EQ(state->cursorColumn(), 1);

    // No line is counted in a text this long: the column is the offset.
    view->setDocumentText(lines(60'000));
    // The 60,000 lines come to 768,894 units. The assertion keeps the test honest should the limit
    // be raised above that.
    ASSERT_GE(view->length(), EditorView::caretLineLimit);
    view->selectRange(1000, 0);
    EXPECT_EQ(state->cursorLine(), 1);
    EXPECT_EQ(state->cursorColumn(), 1001);
}

TEST(EditorView, ScrollingReportsTheVisiblePartOfTheDocument)
{
    writeNote(QStringLiteral("Long.txt"), lines(300).toUtf8(), 10);
    writeNote(QStringLiteral("Short.txt"), "one line", 20);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    QScrollBar *bar = editor->textView()->verticalScrollBar();
    EXPECT_EQ(state->viewportStart(), 0);
    // Start and fraction are shares of the document's height, from 0 to 1. The bounds are wide
    // because the number of lines that fit depends on the font.
    EXPECT_GT(state->viewportFraction(), 0.01);
    EXPECT_LT(state->viewportFraction(), 0.2);

    bar->setValue(bar->maximum());
    EXPECT_GT(state->viewportStart(), 0.8);
    // At the bottom the visible part ends where the document ends, so start and fraction add up to
    // 1.
    EXPECT_NEAR(state->viewportStart() + state->viewportFraction(), 1.0, 0.01);
    bar->setValue(bar->maximum() / 2);
    // Halfway down, the middle of the visible part lies at the middle of the document, hence half
    // the fraction is added.
    EXPECT_NEAR(state->viewportStart() + state->viewportFraction() / 2, 0.5, 0.05);

    state->openNote(state->store().notes().at(1).id);
    // The report for the new note is read only after pending events have run, as the scroll range
    // follows the new layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(state->viewportStart(), 0) << "a short document shows whole";
    EXPECT_EQ(state->viewportFraction(), 1);
}

TEST(EditorView, TheUsersFontAppliesToTheWholeTextAndKeepsTheLineHeight)
{
    writeNote(QStringLiteral("Note.txt"), "first\nsecond", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    EXPECT_EQ(view->font(), Fonts::monospacedSystemFont(13));
    const qreal pitchBefore = view->linePitch();

    state->settings().setFontSize(20);
    // The view and its document hold a font each. Both are checked, since text without a size of
    // its own is laid out in the document's font.
    EXPECT_EQ(view->font(), state->settings().makeFont());
    EXPECT_EQ(view->document()->defaultFont(), state->settings().makeFont());
    EXPECT_GT(view->linePitch(), pitchBefore);
    // The pitch is one and a half font heights rounded to a whole pixel: a height of 23 gives 34.5
    // and so 35.
    EXPECT_EQ(view->linePitch(), std::round(1.5 * QFontMetricsF(view->font()).height()));

    ViewTestSupport::putCaret(*view, 5);
    ViewTestSupport::type(view, QStringLiteral("ы"));
    QTextCursor typed(view->document());
    // charFormat() describes the character before the cursor, so position 6 asks about the "ы"
    // typed at 5. A point size stored with it would keep that letter from following later font
    // changes.
    typed.setPosition(6);
    EXPECT_FALSE(typed.charFormat().hasProperty(QTextFormat::FontPointSize)) << "typing takes the view's font";
    EXPECT_EQ(view->string(), QStringLiteral("firstы\nsecond"));
    Screenshots::save(*editor, QStringLiteral("editor-view-font-20"));
}

TEST(EditorView, SwitchingTheLanguageRecolours)
{
    writeNote(QStringLiteral("Code.txt"), "plain words\nint main() { return 0; } // done\n", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    // Block 1 is the second line, the only one with C code in it; block 0 serves as the control
    // that must stay plain.
    const QTextBlock code = view->document()->findBlockByNumber(1);
    ASSERT_EQ(state->syntaxLanguage(), Language::plain);
    EXPECT_TRUE(code.layout()->formats().isEmpty());

    state->setSyntaxLanguage(Language::c);
    // The colours come in after the call returns, so they are waited for. They are read from the
    // block's layout, where a highlighter puts formats without touching the document's text or its
    // undo history.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !code.layout()->formats().isEmpty(); }));
    EXPECT_TRUE(view->document()->firstBlock().layout()->formats().isEmpty()) << "plain words stay uncoloured";
    const QImage coloured = Screenshots::save(*editor, QStringLiteral("editor-view-c"));
    EXPECT_FALSE(coloured.isNull());

    state->setSyntaxLanguage(Language::plain);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return code.layout()->formats().isEmpty(); }));
    EXPECT_FALSE(view->document()->isUndoAvailable()) << "colours are no edits";
    EXPECT_FALSE(state->isDirty());
}

TEST(EditorView, TogglingInvisiblesAndLineNumbersLeavesTheText)
{
    writeNote(QStringLiteral("Note.txt"), "a b\tc", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    EXPECT_FALSE(editor->ruler()->isHidden());
    // The ruler sits in the margin left of the viewport. Once the frame is taken off, the
    // viewport's x is the width of that margin and has to equal the ruler's thickness.
    EXPECT_EQ(view->viewport()->x() - view->frameWidth(), editor->ruler()->thickness());

    state->setShowInvisibles(true);
    state->setShowLineNumbers(false);
    EXPECT_TRUE(view->showInvisibles());
    EXPECT_TRUE(editor->ruler()->isHidden());
    // Hiding the ruler must give its margin back too, or an empty strip would stay beside the
    // text.
    EXPECT_EQ(view->viewport()->x() - view->frameWidth(), 0);
    Screenshots::save(*editor, QStringLiteral("editor-view-invisibles-no-ruler"));

    state->setShowLineNumbers(true);
    EXPECT_FALSE(editor->ruler()->isHidden());
    EXPECT_EQ(view->string(), QStringLiteral("a b\tc"));
    EXPECT_FALSE(view->document()->isUndoAvailable());
    EXPECT_FALSE(state->isDirty());
}

TEST(EditorView, EscapeHidesTheFindBarUntilTheStateIsGone)
{
    writeNote(QStringLiteral("Note.txt"), "text", 10);
    auto state = makeState(editorThresholds());
    auto editor = showEditor(*state);
    state->findModel().show(false);
    ASSERT_TRUE(state->findModel().isVisible());
    ViewTestSupport::press(editor->textView(), Qt::Key_Escape);
    EXPECT_FALSE(state->findModel().isVisible());

    // The state goes first here, against the usual order. The view has to notice this: Escape and
    // typing must still work without reaching for the find model or the state.
    state.reset();
    ViewTestSupport::press(editor->textView(), Qt::Key_Escape);
    ViewTestSupport::type(editor->textView(), QStringLiteral("x"));
    EXPECT_EQ(editor->textView()->string(), QStringLiteral("xtext"));
    // The editor's destructor normally hands its text to the state, and here it has to cope with
    // there being none.
    editor.reset();
}

// One command with the text before and after it. In both texts "|" marks the caret and "[" and "]"
// enclose the selection; the marks are no part of the text. `slot` is called by name and takes no
// arguments.
struct LineCase
{
    const char *slot;
    const char16_t *before;
    const char16_t *after; // nullptr: nothing changes
};

TEST(EditorView, EachLineCommandIsOneUndoStepThatRestoresTextAndSelection)
{
    writeNote(QStringLiteral("Note.txt"), "text", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    // A line counts as touched even when it is selected in part: sorting "b[b\na]a" takes both
    // lines whole and leaves the sorted pair selected with its newline. Deleting the last line
    // takes the newline before it, so "a\nb|c" becomes "a|". Characters of two units must move as
    // a pair, and "ß" turning into "SS" makes the text longer.
    const LineCase cases[] = {
        {"moveLineUp", u"a\nb|c\nd", u"b|c\na\nd"},
        {"moveLineUp", u"a|b\nc", nullptr},
        {"moveLineUp", u"a\nb|", u"b|\na"},
        {"moveLineUp", u"\U0001F600\n|\U00010428x", u"|\U00010428x\n\U0001F600"},
        {"moveLineDown", u"при|вет\nмир", u"мир\nпри|вет"},
        {"moveLineDown", u"a\nb|\n", nullptr},
        {"moveLineDown", u"[a\nb]\nc\n", u"c\n[a\nb]\n"},
        {"duplicateLine", u"a\nb|c", u"a\nbc\nb|c"},
        {"deleteLine", u"a\nb|c", u"a|"},
        {"deleteLine", u"a\n|", u"a|"},
        {"sortLines", u"zz\nb[b\na]a\nc", u"zz\n[aa\nbb\n]c"},
        {"sortLines", u"a\nb\nc|", nullptr},
        {"removeDuplicateLines", u"a\nb\na\nc\nb|", u"[a\nb\nc]"},
        {"trimTrailingWhitespace", u"a \t\n  \nb|", u"[a\n\nb]"},
        {"collapseBlankLines", u"x\n\n \t\n\ny\n|", u"[x\n\ny\n]"},
        {"uppercaseSelection", u"[привет \U00010428]", u"[ПРИВЕТ \U00010400]"},
        {"uppercaseSelection", u"stra\u00DFe|", u"[STRASSE]"},
        {"lowercaseSelection", u"ab[CD\nEF]GH", u"ab[cd\nef]GH"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(std::string(c.slot) + " on " + QString::fromUtf16(c.before).toStdString());
        const Marked before = parsed(c.before);
        // Loading a text also clears the undo history, so one case can't leave steps behind for
        // the next.
        view->setDocumentText(before.text);
        view->selectRange(before.selection.location, before.selection.length);
        // Created after the text and selection are set, so that it counts the edits of the command
        // alone.
        QSignalSpy edits(view, &PlainTextView::textDidChange);
        // invokeMethod returns false for a name that is no slot, which stops the test at a
        // misspelt or renamed command.
        ASSERT_TRUE(QMetaObject::invokeMethod(view, c.slot));
        if (!c.after) {
            EXPECT_EQ(view->string(), before.text);
            EXPECT_EQ(edits.count(), 0);
            // A command with nothing to do must not leave an empty step behind, as the next undo
            // would then seem to do nothing.
            EXPECT_FALSE(view->document()->isUndoAvailable());
            continue;
        }
        const Marked after = parsed(c.after);
        EXPECT_EQ(view->string(), after.text);
        EXPECT_EQ(view->selectedRange(), after.selection);
        EXPECT_EQ(edits.count(), 1);
        EXPECT_TRUE(state->isDirty());

        view->undo();
        EXPECT_EQ(view->string(), before.text);
        EXPECT_EQ(view->selectedRange(), before.selection);
        // A single undo has brought back text and selection, and nothing more is left, so the
        // command was exactly one step.
        EXPECT_FALSE(view->document()->isUndoAvailable()) << "one step";
        view->redo();
        EXPECT_EQ(view->string(), after.text);
        EXPECT_EQ(view->selectedRange(), after.selection);
    }
}

TEST(EditorView, ALineCommandMovesALineHeldInDisplayBlocks)
{
    writeNote(QStringLiteral("Note.txt"), "text", 10);
    const auto state = makeState(editorThresholds());
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    const QString longLine(40'000, u'w');
    view->setDocumentText(longLine + QStringLiteral("\nlast"));
    // "last" starts at 40,001, so this puts the caret two units into it. After the move the line
    // starts at 0 and the caret is at 2.
    view->selectRange(longLine.size() + 3, 0);
    view->moveLineUp();
    EXPECT_EQ(view->string(), QStringLiteral("last\n") + longLine);
    EXPECT_EQ(view->selectedRange(), (TextRange {2, 0}));
    EXPECT_GT(view->document()->blockCount(), 3) << "the long line is still held in display blocks";
    // The first five units are now "last\n", so offset 10 lies in the long line.
    view->selectRange(10, 0);
    view->duplicateLine();
    // Five units of "last\n", two copies of 40,000 and the newline between them make 80,006.
    EXPECT_EQ(view->length(), 5 + 2 * longLine.size() + 1);
    // Two commands were run, so two steps lead back to the first text.
    view->undo();
    view->undo();
    EXPECT_EQ(view->string(), longLine + QStringLiteral("\nlast"));
}

TEST(EditorView, AReadOnlyDocumentRefusesTypingAndLineCommands)
{
    AppState::Thresholds thresholds = editorThresholds();
    thresholds.readOnlyBytes = 64;
    // 104 bytes, over the limit of 64. The first lines are out of order, so sorting or moving them
    // would show at once.
    const QByteArray big = QByteArray("b\na\n") + QByteArray(100, 'x');
    writeNote(QStringLiteral("Big.txt"), big, 10);
    const auto state = makeState(thresholds);
    const auto editor = showEditor(*state);
    PlainTextView *view = editor->textView();
    ASSERT_TRUE(state->isReadOnly());
    EXPECT_FALSE(view->isEditable());

    QSignalSpy edits(view, &PlainTextView::textDidChange);
    ViewTestSupport::type(view, QStringLiteral("x"));
    for (const char *slot : {"moveLineUp", "moveLineDown", "duplicateLine", "deleteLine", "sortLines",
                             "removeDuplicateLines", "trimTrailingWhitespace", "collapseBlankLines",
                             "uppercaseSelection", "lowercaseSelection"}) {
        SCOPED_TRACE(slot);
        // Offset 2 is the start of the line "a", which has neighbours on both sides, so moving it
        // up or down would change the text if the command were let through.
        view->selectRange(2, 0);
        ASSERT_TRUE(QMetaObject::invokeMethod(view, slot));
    }
    EXPECT_EQ(view->string(), QString::fromLatin1(big));
    EXPECT_EQ(edits.count(), 0);
    EXPECT_FALSE(state->isDirty());
}

} // namespace
