/*
 * Checks that very long lines are held as several short document blocks while the view's text,
 * caret, selection, clipboard and undo still treat each as one line. LongLineSplitter::cutPoints
 * gives the places to cut, and the tests use the same cuts to find the hidden joins they aim at.
 * Edits are mirrored in a plain QString and compared with the view. FollowingIndex listens to the
 * view's edit reports beside them, to show that those reports are enough to keep a line index
 * current.
 */
#include "ViewTestSupport.h"
#include "editor/LineIndex.h"
#include "editor/LongLineSplitter.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

constexpr qsizetype million = 1'000'000;

// Every seventh character is a blank (indexes 6, 13, 20 and so on), so the splitter has a blank to
// cut after within any short stretch.
QString wordsLine(qsizetype length)
{
    QString line;
    line.reserve(length);
    for (qsizetype i = 0; line.size() < length; ++i)
        line.append(i % 7 == 6 ? u' ' : QChar(char16_t(u'a' + i % 26)));
    return line;
}

// Holds no blank, so cuts must fall inside the word. Steps of 7 through 26 letters visit all of
// them before repeating, so neighbours differ and removing the wrong one of two shows up in a
// comparison.
QString oneWord(qsizetype length)
{
    QString line;
    line.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        line.append(QChar(char16_t(u'a' + (i * 7) % 26)));
    return line;
}

// A line index kept from the view's change reports, as the ruler keeps its own.
struct FollowingIndex
{
    explicit FollowingIndex(PlainTextView &view)
        : view(view)
    {
        index.rebuild(view.string());
        QObject::connect(&view, &PlainTextView::contentsEdited, [this](TextRange edited, qsizetype delta) {
            // The new characters are read from the view as the signal arrives, so the range has to
            // be in positions of the text after the edit. A refused update is counted here and
            // reported later by expectCurrent.
            if (!index.apply({edited.location, edited.length}, delta, this->view.substring(edited),
                             this->view.length()))
                ++failures;
        });
    }

    void expectCurrent() const
    {
        // An index built from the whole text is the measure: the followed one must equal it, and
        // no update may have been refused on the way.
        LineIndex rebuilt;
        rebuilt.rebuild(view.string());
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(index, rebuilt);
    }

    PlainTextView &view;
    LineIndex index;
    int failures = 0;
};

TEST(LongLineSplitter, CutsLongLinesIntoShortBlocksWithoutTearingCharacters)
{
    // The bound is inclusive: a line of exactly longLine characters stays whole.
    EXPECT_TRUE(LongLineSplitter::cutPoints(oneWord(LongLineSplitter::longLine)).isEmpty());

    const struct
    {
        const char *name;
        QString line;
    } cases[] = {
        {"words", wordsLine(100'000)},
        {"one word", oneWord(100'000)},
        {"surrogate pairs", QString(QStringLiteral("\U0001F600")).repeated(20'000)},
        {"combining marks", QStringLiteral("e\u0301").repeated(20'000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qsizetype> cuts = LongLineSplitter::cutPoints(c.line);
        ASSERT_FALSE(cuts.isEmpty());
        qsizetype previous = 0;
        for (const qsizetype cut : cuts) {
            // A cut is the index of the first character of the next block, so cut - previous is
            // the length of a block. It must be at least 1, as an empty block would give two cuts
            // at one place.
            EXPECT_GT(cut - previous, 0);
            EXPECT_LE(cut - previous, LongLineSplitter::blockLength);
            // Starting a block with a low surrogate would split a pair, and starting it with a
            // mark would part an accent from its letter. The last two cases put such a character
            // at every odd index.
            EXPECT_FALSE(c.line.at(cut).isLowSurrogate());
            EXPECT_FALSE(c.line.at(cut).isMark());
            previous = cut;
        }
        // The rest after the last cut has no cut of its own to bound it, so it is checked
        // separately.
        EXPECT_LE(c.line.size() - previous, LongLineSplitter::blockLength);
    }
    for (const qsizetype cut : LongLineSplitter::cutPoints(wordsLine(100'000)))
        EXPECT_EQ(wordsLine(100'000).at(cut - 1), u' ') << "a line with blanks is cut after one";
}

TEST(LongLines, AMillionCharacterLineIsHeldInDisplayBlocksAndEditedAsOneLine)
{
    for (const QString &line : {wordsLine(million), oneWord(million)}) {
        const QString text = QStringLiteral("first\n") + line + QStringLiteral("\nlast");
        auto view = makeView(text);
        FollowingIndex lines(*view);
        EXPECT_GT(view->document()->blockCount(), 200) << "held in display blocks";
        EXPECT_EQ(view->string(), text);
        EXPECT_EQ(view->length(), text.size());

        QString expected = text;
        // "first" and its line feed take 6 characters, so the line starts at 6. The two earlier
        // insertions have made it 4 longer by the third, which therefore lands 4 characters before
        // the line's end rather than on it.
        for (const qsizetype at : {qsizetype(6), qsizetype(6 + million / 2), qsizetype(6 + million)}) {
            putCaret(*view, at);
            type(view.get(), QStringLiteral("XY"));
            expected.insert(at, QStringLiteral("XY"));
            EXPECT_EQ(caret(*view), at + 2);
        }
        EXPECT_EQ(view->string(), expected);
        lines.expectCurrent();

        // The range starts 10,000 characters into the line and runs across many display blocks,
        // whose breaks must not reach the clipboard as line feeds.
        view->selectRange(6 + 10'000, 20'000);
        view->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), expected.mid(6 + 10'000, 20'000)) << "copy drops the joins";

        // One undo for each of the three typed pairs. The single redo after them brings back one
        // pair, hence a size of 2 more.
        view->undo();
        view->undo();
        view->undo();
        EXPECT_EQ(view->string(), text);
        view->redo();
        EXPECT_EQ(view->string().size(), text.size() + 2);
        lines.expectCurrent();
    }
}

TEST(LongLines, KeysAtAHiddenJoinActOnTheCharactersBesideIt)
{
    const QString text = oneWord(50'000);
    auto view = makeView(text);
    FollowingIndex lines(*view);
    // The third cut, so there are whole display blocks on both sides and neither end of the text
    // is near.
    const qsizetype join = LongLineSplitter::cutPoints(text).at(2);
    QString expected = text;

    putCaret(*view, join);
    // In the document a join takes a position of its own, which the arrow keys must pass without a
    // stop: one press right gives join + 1, and two presses left from there give join - 1.
    press(view.get(), Qt::Key_Right);
    EXPECT_EQ(caret(*view), join + 1);
    press(view.get(), Qt::Key_Left);
    press(view.get(), Qt::Key_Left);
    EXPECT_EQ(caret(*view), join - 1);
    press(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    press(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Two presses select two real characters, one on each side of the join. Counting the join
    // would have left just one.
    EXPECT_EQ(view->selectedRange(), (TextRange {join - 1, 2}));

    // The caret at the start of the later display block.
    view->textCursor();
    QTextCursor after(view->document());
    after.setPosition(int(view->logicalText().toDocument(join)) + 1);
    view->setTextCursor(after);
    EXPECT_EQ(caret(*view), join);
    // A plain Backspace at the start of a block would merge it with the one before and leave the
    // text as it was. Here it must remove the character before the join.
    press(view.get(), Qt::Key_Backspace);
    expected.remove(join - 1, 1);
    EXPECT_EQ(view->string(), expected);

    // The Backspace moved the later characters down by one, so the one that stood at join is now
    // at join - 1 and is what Delete removes.
    putCaret(*view, join - 1);
    press(view.get(), Qt::Key_Delete);
    expected.remove(join - 1, 1);
    EXPECT_EQ(view->string(), expected);

    putCaret(*view, join - 1);
    press(view.get(), Qt::Key_Return);
    expected.insert(join - 1, u'\n');
    EXPECT_EQ(view->string(), expected) << "a typed line break is a real one";
    lines.expectCurrent();
}

TEST(LongLines, PastedAndGrownLinesAreSplitInTheSameUndoStep)
{
    auto view = makeView(QStringLiteral("ab\ncd"));
    FollowingIndex lines(*view);
    const QString line = wordsLine(100'000);
    QMimeData data;
    data.setText(line + QStringLiteral("\n") + line);
    // The caret is between "a" and "b", so the first pasted line grows by "a" and the second by
    // "b".
    putCaret(*view, 1);
    ASSERT_TRUE(view->insertDataAsText(data));
    EXPECT_EQ(view->string(), QStringLiteral("a") + line + u'\n' + line + QStringLiteral("b\ncd"));
    EXPECT_GT(view->document()->blockCount(), 40);
    lines.expectCurrent();
    // A single undo has to take back both the paste and the cuts made for it. Two blocks remain,
    // one for each line of "ab\ncd".
    view->undo();
    EXPECT_EQ(view->string(), QStringLiteral("ab\ncd"));
    EXPECT_EQ(view->document()->blockCount(), 2);

    const QString bound = oneWord(LongLineSplitter::longLine);
    view->setDocumentText(bound);
    // Built afresh after the load, so the check below covers just the typed character.
    lines.index.rebuild(view->string());
    EXPECT_EQ(view->document()->blockCount(), 1);
    putCaret(*view, 100);
    type(view.get(), QStringLiteral("z"));
    // The line was exactly at the bound, so one more character makes it longLine + 1 and it is
    // split. The undo further down must also take the split away.
    EXPECT_GT(view->document()->blockCount(), 1) << "grown past the bound";
    EXPECT_EQ(view->string(), QString(bound).insert(100, u'z'));
    lines.expectCurrent();
    view->undo();
    EXPECT_EQ(view->string().size(), bound.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print both long strings.
    EXPECT_TRUE(view->string() == bound);
    EXPECT_EQ(view->document()->blockCount(), 1);
}

TEST(LongLines, ReplacingAndInsertingGoThroughTheSplitter)
{
    auto view = makeView(QStringLiteral("short"));
    FollowingIndex lines(*view);
    const QString line = oneWord(60'000);
    view->replaceAllText(line + QStringLiteral("\nend"));
    EXPECT_GT(view->document()->blockCount(), 10);
    EXPECT_EQ(view->string(), line + QStringLiteral("\nend"));
    // Replaces 5 characters by 3 in the middle of the long line and breaks it in two, so the caret
    // ends at 30,000 + 3.
    view->insertText(QStringLiteral("<\n>"), TextRange {30'000, 5});
    QString expected = line + QStringLiteral("\nend");
    expected.replace(30'000, 5, QStringLiteral("<\n>"));
    EXPECT_EQ(view->string(), expected);
    EXPECT_EQ(view->selectedRange(), (TextRange {30'003, 0}));
    lines.expectCurrent();

    // A selection over several display blocks, deleted by typing over it.
    view->selectRange(1000, 20'000);
    type(view.get(), QStringLiteral("#"));
    expected.replace(1000, 20'000, QStringLiteral("#"));
    EXPECT_EQ(view->string(), expected);
    lines.expectCurrent();
}

TEST(LongLines, PositionsMapBetweenTheTextAndTheDocument)
{
    const QString text = QStringLiteral("x\n") + oneWord(40'000);
    auto view = makeView(text);
    const QList<qsizetype> cuts = LongLineSplitter::cutPoints(text.sliced(2));
    ASSERT_FALSE(cuts.isEmpty());
    // The cuts count from the start of the long line, which begins at 2, after "x" and its line
    // feed.
    const qsizetype join = 2 + cuts.first();
    EXPECT_EQ(view->logicalText().toDocument(join - 1), join - 1);
    EXPECT_EQ(view->logicalText().toDocument(join), join) << "the end of the earlier display block";
    // Each join passed adds one document position. With a cut at 100, for example, join is 102:
    // logical 102 maps to document 102, logical 103 to 104, and document 102 and 103 both map back
    // to logical 102.
    EXPECT_EQ(view->logicalText().toDocument(join + 1), join + 2);
    EXPECT_EQ(view->logicalText().toLogical(join + 1), join);
    EXPECT_EQ(view->logicalText().toLogical(join + 2), join + 1);
    // The round trip holds from the logical side only, since the start of a later block maps back
    // to the end of the earlier one.
    for (const qsizetype p : {qsizetype(0), qsizetype(1), qsizetype(2), join, join + 5, text.size()})
        EXPECT_EQ(view->logicalText().toLogical(view->logicalText().toDocument(p)), p);
}

TEST(LongLines, ALoadCutsTheLongLinesWhicheverBreakEndsThem)
{
    const struct
    {
        const char *name;
        qsizetype wordLength;
    } cases[] = {
        {"two short lines between line feeds", 10'000},
        {"two long lines between line feeds", 20'000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString word = oneWord(c.wordLength);
        // The two words are parted by U+2029 instead of a line feed. A load that measured lines by
        // line feeds alone would see one line of 20,001 characters in the first case and cut it in
        // other places.
        const QString text = QStringLiteral("a\n") + word + QChar(QChar::ParagraphSeparator) + word + QStringLiteral("\nb");
        auto view = makeView(text);
        const qsizetype cuts = LongLineSplitter::cutPoints(word).size();
        // Four lines give four blocks, and every cut adds one. Both words are the same, so the
        // cuts of one count twice.
        EXPECT_EQ(view->document()->blockCount(), 4 + 2 * cuts);
        EXPECT_EQ(view->string(), QString(text).replace(QChar(QChar::ParagraphSeparator), u'\n'));
    }
}

} // namespace
