/*
 * Drives a plain-text view through its own calls and through simulated keys, then checks the text,
 * caret, undo history and signals that result. Each case builds its own view, and a signal spy is
 * attached after the setup steps so that its count covers just the steps under test. Loading,
 * colouring and highlighting must leave the edit signal silent, while typing, replacing and
 * inserting must raise it. The undo checks depend on the order of calls, because a load leaves no
 * history and later edits stack up from there.
 */
#include "ViewTestSupport.h"
#include "look/Theme.h"
#include "support/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

TEST(PlainTextView, ALoadIsNoEditAndTheTextReadsBackUnchanged)
{
    const QString text = QStringLiteral("a\u00A0b\u2028c\nd\u200B\n");
    auto view = makeView(QStringLiteral("old"));
    // Typing first gives the view an undo step, so the last check shows that the load drops
    // history and not merely that there was none.
    type(view.get(), QStringLiteral("x"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    view->setDocumentText(text);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(view->string(), text);
    EXPECT_EQ(view->length(), text.size());
    EXPECT_EQ(caret(*view), 0);
    EXPECT_FALSE(view->document()->isUndoAvailable());
}

} // namespace

namespace {

TEST(PlainTextView, TypingIsAnEditAndKeepsInvisibleCharacters)
{
    auto view = makeView(QStringLiteral("ab"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    putCaret(*view, 1);
    type(view.get(), QStringLiteral("\u00A0\u2028ж"));
    EXPECT_EQ(view->string(), QStringLiteral("a\u00A0\u2028жb"));
    EXPECT_EQ(edits.count(), 3);

    // The caret stands at 4, after the three typed characters, so the two presses put two line
    // feeds between "ж" and "b".
    press(view.get(), Qt::Key_Return, Qt::ShiftModifier);
    press(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->string(), QStringLiteral("a\u00A0\u2028ж\n\nb")) << "Shift+Return is a line feed";

    view->selectRange(1, 2);
    // Qt's own plain-text conversion turns a no-break space into a blank and U+2028 into a line
    // feed, so the clipboard is checked for the original characters.
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u00A0\u2028"));
}

TEST(PlainTextView, ColouringAndHighlightsAreNoEdits)
{
    auto view = makeView(QStringLiteral("one two\nthree"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    QSignalSpy changes(view.get(), &PlainTextView::contentsEdited);
    QTextLayout::FormatRange range;
    range.start = 0;
    range.length = 3;
    range.format.setForeground(Qt::red);
    view->setDisplayFormats(view->document()->firstBlock(), {range});
    view->applyHighlights({{0, 3}, {4, 3}}, 1);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(view->document()->isUndoAvailable());
    // The one format is the colour range set above: the two highlights must not be stored among
    // the block's layout formats, where they would mix with syntax colours.
    EXPECT_EQ(view->document()->firstBlock().layout()->formats().size(), 1);
}

TEST(PlainTextView, CtrlKAndCtrlDReachTheApplicationsCommands)
{
    QWidget window;
    auto *view = new PlainTextView(&window);
    view->applyPlainConfiguration();
    view->setDocumentText(QStringLiteral("abc\ndef"));
    int deleteLine = 0;
    int duplicateLine = 0;
    auto *deleteAction = new QAction(&window);
    deleteAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_K));
    QObject::connect(deleteAction, &QAction::triggered, [&] { ++deleteLine; });
    auto *duplicateAction = new QAction(&window);
    duplicateAction->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_D));
    QObject::connect(duplicateAction, &QAction::triggered, [&] { ++duplicateLine; });
    window.addActions({deleteAction, duplicateAction});
    window.show();
    // Qt matches a window's shortcuts only while that window is active, so without this wait
    // neither action would fire.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    putCaret(*view, 1);

    press(view, Qt::Key_K, Qt::ControlModifier);
    press(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(deleteLine, 1);
    EXPECT_EQ(duplicateLine, 1);
    EXPECT_EQ(view->string(), QStringLiteral("abc\ndef"));
}

TEST(PlainTextView, EscapeRunsItsHandlerAndOtherwiseChangesNothing)
{
    auto view = makeView(QStringLiteral("text"));
    press(view.get(), Qt::Key_Escape);
    EXPECT_EQ(view->string(), QStringLiteral("text"));
    int escapes = 0;
    view->onEscape = [&] { ++escapes; };
    press(view.get(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
}

TEST(PlainTextView, ReplacingAllIsOneStepThatUndoRestoresWithTheCaret)
{
    auto view = makeView(QStringLiteral("old text here"));
    // Typing at 8 gives "old text! here" with the caret at 9, which is the state a single undo of
    // the replacement has to bring back.
    putCaret(*view, 8);
    type(view.get(), QStringLiteral("!"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    view->replaceAllText(QStringLiteral("new"));
    EXPECT_EQ(view->string(), QStringLiteral("new"));
    EXPECT_EQ(caret(*view), 0);
    EXPECT_EQ(edits.count(), 1);

    press(view.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->string(), QStringLiteral("old text! here"));
    EXPECT_EQ(caret(*view), 9);
    view->redo();
    EXPECT_EQ(view->string(), QStringLiteral("new"));
    EXPECT_EQ(caret(*view), 0);
    // The first undo takes back the redone replacement, the second the typed "!".
    view->undo();
    view->undo();
    EXPECT_EQ(view->string(), QStringLiteral("old text here")) << "the typing before is a step of its own";

    view->setReadOnly(true);
    view->replaceAllText(QStringLiteral("refused"));
    view->insertText(QStringLiteral("refused"), {0, 0});
    EXPECT_EQ(view->string(), QStringLiteral("old text here"));
}

TEST(PlainTextView, InsertingTextIsOneStepSeenAsAnEdit)
{
    auto view = makeView(QStringLiteral("abc def"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    view->insertText(QStringLiteral("X\nY"), {4, 3});
    EXPECT_EQ(view->string(), QStringLiteral("abc X\nY"));
    // The new text replaces the three units from 4 ("def") and is three units long itself, so the
    // empty selection lands at 4 + 3 = 7.
    EXPECT_EQ(view->selectedRange(), (TextRange {7, 0}));
    EXPECT_EQ(edits.count(), 1);
    view->undo();
    EXPECT_EQ(view->string(), QStringLiteral("abc def"));
}

} // namespace
