/*
 * Checks when a syntax highlighter colours a view, which blocks it touches and what it leaves
 * alone. A test builds an Editor, sets a language or asks for another pass, waits until the spy
 * has counted enough finished passes, and then reads colours from the block layouts by logical
 * position. Passes finish later, through the event loop, so a colour is read after waitForPasses,
 * and a spin is used to show that no further pass arrives. The fixture does not link edits or
 * scrolling to the highlighter; tests that need this ask for the pass themselves.
 */
#include "editor/PlainTextView.h"
#include "editor/SyntaxHighlighter.h"
#include "look/Theme.h"

#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using TestEnvironment::waitUntil;

namespace {

// A shown editor view with a highlighter, as the editor bridge builds them.
struct Editor
{
    // The highlighter is attached before the text is loaded, so it sees the document change under
    // it. No language is set here, which leaves the first pass to the test.
    explicit Editor(const QString &text, const SyntaxHighlighter::Limits &limits = {})
        : highlighter(std::make_unique<SyntaxHighlighter>(&view, view.logicalText(), limits))
        , passes(highlighter.get(), &SyntaxHighlighter::colorsApplied)
    {
        view.applyPlainConfiguration();
        view.resize(640, 400);
        view.show();
        view.setDocumentText(text);
    }

    // Waits for the pass that a language change or a scheduled re-colouring
    // started.
    bool waitForPasses(int count) { return waitUntil([&] { return passes.count() >= count; }, 30'000); }

    // The order of these members matters: the highlighter is built from the view and the spy from
    // the highlighter, and destruction runs the other way, so neither outlives what it refers to.
    PlainTextView view;
    std::unique_ptr<SyntaxHighlighter> highlighter;
    QSignalSpy passes;
};

// The colour a person sees at `logical`: the last format over it wins.
std::optional<QColor> colourAt(const PlainTextView &view, qsizetype logical)
{
    // Logical positions count the text as the view hands it out, and the document may number it
    // differently, so the position is converted before the block is looked up.
    const qsizetype position = view.logicalText().toDocument(logical);
    const QTextBlock block = view.document()->findBlock(int(position));
    std::optional<QColor> colour;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // Format ranges count from the start of their block, and their end is exclusive: a range
        // with start 0 and length 3 covers offsets 0, 1 and 2.
        const qsizetype offset = position - block.position();
        if (offset >= range.start && offset < range.start + range.length)
            colour = range.format.foreground().color();
    }
    return colour;
}

QColor resolved(const Theme::Color &colour)
{
    return colour.resolved();
}

bool anyBlockColoured(const PlainTextView &view)
{
    // Colours live in the block layouts and not in the document's character formats, so the
    // layouts are what has to be searched.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.layout()->formats().isEmpty())
            return true;
    }
    return false;
}

// Lines of C, `length` units in all.
QString cText(qsizetype length)
{
    // A line is 11 units, so line n starts at 11 * n. Whole lines are added while they fit and
    // blanks fill the rest: 4000 gives 363 lines (3993 units) and 7 blanks.
    const QString line = QStringLiteral("int a = 1;\n");
    QString text;
    text.reserve(length);
    while (text.size() + line.size() <= length)
        text += line;
    return text + QString(length - text.size(), u' ');
}

void typeKey(QWidget &widget, const QString &text)
{
    // The key code is 0, so the view has just the text to go by, and sendEvent delivers the press
    // before it returns.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
}

} // namespace

TEST(SyntaxHighlighter, ALanguageChangeColoursAtOnceAndPlainClears)
{
    // Positions count UTF-16 units, in which a Cyrillic letter is one: the comment starts at 11,
    // the line feed is at 17, the string starts at 18 and "run" at 24. Counting UTF-8 bytes would
    // shift everything after the comment.
    Editor editor(QStringLiteral("int x = 1; // всё\n\"for\" run(x)"));
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    EXPECT_EQ(colourAt(editor.view, 0), resolved(Theme::syntaxKeyword));
    EXPECT_EQ(colourAt(editor.view, 8), resolved(Theme::syntaxNumber));
    EXPECT_EQ(colourAt(editor.view, 11), resolved(Theme::syntaxComment));
    EXPECT_EQ(colourAt(editor.view, 19), resolved(Theme::syntaxString)); // a keyword inside a string
    EXPECT_EQ(colourAt(editor.view, 24), resolved(Theme::syntaxFunction));
    EXPECT_EQ(colourAt(editor.view, 4), std::nullopt);
    Screenshots::save(editor.view, QStringLiteral("syntax-c"));

    // Setting the language already in effect must not start a pass, so the count stays at 1 after
    // the wait.
    editor.highlighter->setLanguage(Language::c);
    TestEnvironment::spin(200);
    EXPECT_EQ(editor.passes.count(), 1);

    editor.highlighter->setLanguage(Language::python);
    ASSERT_TRUE(editor.waitForPasses(2));
    EXPECT_EQ(colourAt(editor.view, 0), std::nullopt);          // "int" is no Python keyword
    EXPECT_EQ(colourAt(editor.view, 11), std::nullopt);         // nor "//" a comment

    editor.highlighter->setLanguage(Language::plain);
    // There is no wait here: switching to plain has to clear the colours within the call itself.
    EXPECT_FALSE(anyBlockColoured(editor.view));
}

TEST(SyntaxHighlighter, APassAskedForWhileALoadGoesInColoursTheWholeTextOnceItIsIn)
{
    Editor editor {QString()};
    // The slice size has to be set before the load. The text has 364 lines, counting the blanks at
    // the end, so a slice of 20 leaves the load unfinished when the language is set.
    editor.view.setLoadSliceLines(20);
    const QString text = cText(4000);
    editor.view.setDocumentText(text);
    ASSERT_TRUE(editor.view.isLoadingText());
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    EXPECT_FALSE(editor.view.isLoadingText()) << "no pass over part of the text";
    // The last whole line starts at 362 * 11 = 3982, far beyond the first slice, so its colour
    // shows that the pass covered the text loaded later.
    const qsizetype lastLine = text.lastIndexOf(QStringLiteral("int"));
    EXPECT_EQ(colourAt(editor.view, lastLine), resolved(Theme::syntaxKeyword));
    TestEnvironment::spin(200);
    EXPECT_EQ(editor.passes.count(), 1);
}

TEST(SyntaxHighlighter, ABlockCommentIsColouredOnEveryLineItSpans)
{
    Editor editor(QStringLiteral("a /* один\nдва\nтри */ int"));
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    // 2 and 8 are the ends of the comment on the first line, 10 lies on the second, and 14 and 19
    // are its ends on the third. A pattern applied line by line would miss the middle line.
    for (const qsizetype position : {2, 8, 10, 14, 19})
        EXPECT_EQ(colourAt(editor.view, position), resolved(Theme::syntaxComment)) << position;
    EXPECT_EQ(colourAt(editor.view, 0), std::nullopt);
    EXPECT_EQ(colourAt(editor.view, 21), resolved(Theme::syntaxKeyword));
}

TEST(SyntaxHighlighter, LongTextsAreColouredInAWindowThatFollowsScrolling)
{
    for (const qsizetype length : {qsizetype(524'288), qsizetype(524'289)}) {
        SCOPED_TRACE(length);
        Editor editor(cText(length));
        editor.highlighter->setLanguage(Language::c);
        ASSERT_TRUE(editor.waitForPasses(1));
        // Start of the last whole line: for 524289 the remainder is 7, so 524289 - 7 - 11 =
        // 524271, which is 11 * 47661.
        const qsizetype lastLine = length - length % 11 - 11;
        EXPECT_EQ(colourAt(editor.view, 0), resolved(Theme::syntaxKeyword));
        // The limit is read from the highlighter, so a text within it must be coloured to its end,
        // while a longer one goes on to the window checks.
        if (length <= editor.highlighter->limits().wholeTextLength) {
            EXPECT_EQ(colourAt(editor.view, lastLine), resolved(Theme::syntaxKeyword));
            continue;
        }
        EXPECT_EQ(colourAt(editor.view, lastLine), std::nullopt);
        EXPECT_EQ(colourAt(editor.view, 11 * 1000), std::nullopt);

        // Scrolled to the end, as the bridge reports it.
        editor.view.verticalScrollBar()->setValue(editor.view.verticalScrollBar()->maximum());
        editor.highlighter->scheduleRehighlight(editor.highlighter->limits().scrollDelay);
        ASSERT_TRUE(editor.waitForPasses(2));
        EXPECT_EQ(colourAt(editor.view, lastLine), resolved(Theme::syntaxKeyword));
        // The window moves and does not grow: the colours at the top are removed once the end is
        // coloured.
        EXPECT_EQ(colourAt(editor.view, 0), std::nullopt);
        Screenshots::save(editor.view, QStringLiteral("syntax-window-end"));
    }
}

TEST(SyntaxHighlighter, EditsInQuickSuccessionGiveOnePass)
{
    Editor editor(QStringLiteral("\nint x;"));
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    // The highlighter is the context object, so the connection ends with it and the lambda cannot
    // call it after its destruction.
    QObject::connect(&editor.view, &PlainTextView::textDidChange, editor.highlighter.get(), [&] {
        editor.highlighter->scheduleRehighlight(editor.highlighter->limits().editDelay);
    });
    editor.view.setFocus();
    // The keys go into the empty first line and spell "for". Each one asks for a pass again, and
    // the total of 2 means that the three requests ended in a single pass after the first.
    for (const QString &key : {QStringLiteral("f"), QStringLiteral("o"), QStringLiteral("r")}) {
        typeKey(editor.view, key);
        TestEnvironment::spin(50);
    }
    ASSERT_TRUE(editor.waitForPasses(2));
    TestEnvironment::spin(300);
    EXPECT_EQ(editor.passes.count(), 2);
    EXPECT_EQ(colourAt(editor.view, 0), resolved(Theme::syntaxKeyword)); // "for"
}

TEST(SyntaxHighlighter, ColouringIsNeitherAnEditNorAnUndoStep)
{
    Editor editor(QStringLiteral("int x;\nreturn 0;\n"));
    editor.view.setFocus();
    typeKey(editor.view, QStringLiteral("a"));
    // The count is taken after a typed letter, so a pass that added a step or cleared the history
    // would both show up as a difference.
    const int undoSteps = editor.view.document()->availableUndoSteps();
    QSignalSpy edits(&editor.view, &PlainTextView::textDidChange);
    QSignalSpy contents(&editor.view, &PlainTextView::contentsEdited);

    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    editor.highlighter->setLanguage(Language::rust);
    ASSERT_TRUE(editor.waitForPasses(2));

    EXPECT_TRUE(anyBlockColoured(editor.view));
    EXPECT_EQ(editor.view.document()->availableUndoSteps(), undoSteps);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(contents.count(), 0);
    EXPECT_EQ(editor.view.string(), QStringLiteral("aint x;\nreturn 0;\n"));
}

TEST(SyntaxHighlighter, APassOverAnOlderTextIsDropped)
{
    Editor editor(QStringLiteral("int x;"));
    editor.highlighter->setLanguage(Language::c);
    // The insertion comes before the event loop runs again, so the pass started by setLanguage was
    // made for "int x;" and its positions no longer fit. Nothing here schedules another pass,
    // hence the count of 0.
    editor.view.insertText(QStringLiteral("// "), TextRange {0, 0});
    TestEnvironment::spin(300);
    EXPECT_EQ(editor.passes.count(), 0);
    EXPECT_FALSE(anyBlockColoured(editor.view));

    editor.highlighter->rehighlight();
    ASSERT_TRUE(editor.waitForPasses(1));
    // The text is now "// int x;", so position 3 is the "i" of "int" and must have the comment
    // colour, not the keyword one.
    EXPECT_EQ(colourAt(editor.view, 3), resolved(Theme::syntaxComment));
}

TEST(SyntaxHighlighter, APassLeavesTheLayoutOfBlocksWhoseColoursStayed)
{
    Editor editor(QStringLiteral("int a;\nint b;\nint c;\n"));
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    editor.view.grab(); // lays the visible blocks out
    ASSERT_GT(editor.view.document()->begin().layout()->lineCount(), 0);

    // The third line starts at 14 and its semicolon is at 19, so the new digit lands at 22. The
    // first block is neither edited nor given other colours.
    editor.view.insertText(QStringLiteral(" = 1"), TextRange {19, 0});
    int firstBlockLines = -1;
    QObject::connect(editor.highlighter.get(), &SyntaxHighlighter::colorsApplied, [&] {
        // The line count is read inside the signal because a later paint would lay the block out
        // again and hide a lost layout. The initial -1 would remain if the signal never came.
        firstBlockLines = editor.view.document()->begin().layout()->lineCount();
    });
    editor.highlighter->rehighlight();
    ASSERT_TRUE(editor.waitForPasses(2));
    EXPECT_GT(firstBlockLines, 0);
    EXPECT_EQ(colourAt(editor.view, 22), resolved(Theme::syntaxNumber));
}

TEST(SyntaxHighlighter, NewColoursAndEditsLayOutOnlyTheirOwnBlock)
{
    Editor editor(QStringLiteral("int a;\nint b;\nint c;\nint d;\n"));
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    editor.view.grab(); // lays the visible blocks out
    // Block 2 is "int c;", the line just below the one edited at 12. The handle stays usable
    // because the edit adds no block and leaves this one in place.
    const QTextBlock next = editor.view.document()->findBlockByNumber(2);
    ASSERT_GT(next.layout()->lineCount(), 0);

    editor.view.insertText(QStringLiteral(" = 1"), TextRange {12, 0});
    EXPECT_GT(next.layout()->lineCount(), 0) << "typing lays out the typed line alone";
    int nextLines = -1;
    QObject::connect(editor.highlighter.get(), &SyntaxHighlighter::colorsApplied,
                     [&] { nextLines = next.layout()->lineCount(); });
    editor.highlighter->rehighlight();
    ASSERT_TRUE(editor.waitForPasses(2));
    EXPECT_EQ(colourAt(editor.view, 15), resolved(Theme::syntaxNumber));
    EXPECT_GT(nextLines, 0) << "the line after the new colours keeps its layout";
    Screenshots::save(editor.view, QStringLiteral("syntax-own-block"));
}

TEST(SyntaxHighlighter, APathologicalTextEndsItsPassAndKeepsWhatWasFound)
{
    // Each unclosed comment makes the comment pattern scan to the end: the
    // unbounded pass would take minutes.
    QString text = QStringLiteral("int x;\n");
    // This makes one line of 300,000 units after the first. The work limit of 200 ms below has to
    // end the pass, which must still report itself and keep the keyword found at the start.
    for (int i = 0; i < 100'000; ++i)
        text += QStringLiteral("/* ");
    SyntaxHighlighter::Limits limits;
    limits.passWork = std::chrono::milliseconds(200);
    Editor editor(text, limits);
    editor.highlighter->setLanguage(Language::c);
    ASSERT_TRUE(editor.waitForPasses(1));
    EXPECT_EQ(colourAt(editor.view, 0), resolved(Theme::syntaxKeyword));
}
