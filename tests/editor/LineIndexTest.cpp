/*
 * Compares a line index updated edit by edit with one rebuilt from the resulting text, which
 * serves as the reference. The index holds the start of each line and the length of the text it
 * was built for. An edit reaches it as the inserted range, the change in length and the text after
 * the edit, so the text has to be changed before the index is told. Reports that contradict the
 * text must still end in the right index.
 */
#include "editor/LineIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Gives the reference index: a full scan, with no earlier state that could carry an error along.
LineIndex built(const QString &text)
{
    LineIndex index;
    index.rebuild(text);
    return index;
}

// One replacement in a text: at location, removed units give way to inserted, and either part may
// be empty.
struct Edit
{
    const char *name;
    const char16_t *before;
    qsizetype location;
    qsizetype removed;
    const char16_t *inserted;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Edit &e, std::ostream *os)
{
    *os << e.name;
}

// Applies the edit to the text and reports it to the index the way the text
// widget does: the range of the inserted text and the change in length.
QString applyEdit(LineIndex &index, const QString &before, qsizetype location, qsizetype removed,
                  const QString &inserted)
{
    const QString after = before.left(location) + inserted + before.mid(location + removed);
    // Joining "ab\ncd" by removing one unit at 2 is reported as {2, 0} with a change of -1 and the
    // text "abcd".
    index.apply({location, inserted.size()}, inserted.size() - removed, after);
    return after;
}

TEST(LineIndex, RebuildFindsEachLineStart)
{
    const std::pair<const char16_t *, QList<qsizetype>> cases[] = {
        {u"", {0}},
        {u"\n", {0, 1}},
        {u"ab", {0}},
        {u"a\nb\n", {0, 2, 4}},
        {u"a\r\nb\rc\u2028d", {0, 3}},
        {u"\n\n", {0, 1, 2}},
    };
    for (const auto &[text, starts] : cases) {
        const LineIndex index = built(QString::fromUtf16(text));
        EXPECT_EQ(index.starts(), starts) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(index.indexedLength(), QString::fromUtf16(text).size());
    }
}

class LineIndexEditTest : public testing::TestWithParam<Edit>
{
};

TEST_P(LineIndexEditTest, AgreesWithARebuild)
{
    const Edit &e = GetParam();
    const QString before = QString::fromUtf16(e.before);
    LineIndex index = built(before);
    const QString after = applyEdit(index, before, e.location, e.removed, QString::fromUtf16(e.inserted));
    EXPECT_EQ(index, built(after)) << after.toStdString();
}

// The row names become parts of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Edits, LineIndexEditTest,
    testing::Values(Edit {"lineFeedAtTheStartOfTwoLetters", u"ab", 0, 0, u"\n"},
                    Edit {"typingBeforeTheFirstLineFeed", u"ab\ncd\nef", 1, 0, u"x"},
                    Edit {"deletingTwoLineFeeds", u"a\nb\nc\nd", 1, 4, u""},
                    Edit {"replacingLinesWithLines", u"one\ntwo\nthree\nfour", 2, 9, u"X\nY\nZ"},
                    Edit {"typingAtTheEnd", u"a\n", 2, 0, u"b"},
                    Edit {"lineFeedAtTheEnd", u"a", 1, 0, u"\n"},
                    Edit {"deletingTheLastLineFeed", u"a\n", 1, 1, u""},
                    Edit {"deletingEverything", u"a\nb\n", 0, 4, u""},
                    Edit {"replacingTheWholeText", u"a\nb\nc", 0, 5, u"x\n\ny"},
                    Edit {"intoEmptyText", u"", 0, 0, u"\n\n"},
                    Edit {"joiningTwoLines", u"ab\ncd", 2, 1, u""},
                    Edit {"splittingACrLf", u"a\r\nb", 1, 0, u"\n"}),
    [](const testing::TestParamInfo<Edit> &info) { return std::string(info.param.name); });

TEST(LineIndex, TypingBeforeTheFirstLineFeedShiftsEveryLaterStart)
{
    LineIndex index = built(QStringLiteral("ab\ncd\nef"));
    applyEdit(index, QStringLiteral("ab\ncd\nef"), 0, 0, QStringLiteral("x"));
    // The starts were 0, 3 and 6: the first line keeps its start and the other two move by the one
    // inserted unit.
    EXPECT_EQ(index.starts(), (QList<qsizetype> {0, 4, 7}));
    EXPECT_EQ(index.indexedLength(), 9);
}

TEST(LineIndex, RandomEditsAgreeWithARebuild)
{
    // The fixed seed makes a failing step number reproducible.
    std::mt19937 random(20261218);
    // The line feed stands twice among six characters, so about a third of the inserted characters
    // begin a new line.
    const QString alphabet = QStringLiteral("ab\n\n\r\u2028");
    // Both bounds are included, so a position can be the end of the text, and an index into the
    // alphabet needs its size minus one.
    auto pick = [&](qsizetype bound) { return std::uniform_int_distribution<qsizetype>(0, bound)(random); };
    QString text;
    LineIndex index = built(text);
    for (int step = 0; step < 3000; ++step) {
        const qsizetype location = pick(text.size());
        const qsizetype removed = pick(std::min<qsizetype>(text.size() - location, 12));
        QString inserted;
        for (qsizetype i = pick(12); i > 0; --i)
            inserted += alphabet.at(pick(alphabet.size() - 1));
        text = applyEdit(index, text, location, removed, inserted);
        const LineIndex rebuilt = built(text);
        // The index is carried from step to step, so the test stops at the first difference rather
        // than reporting its aftermath.
        ASSERT_EQ(index, rebuilt) << "step " << step;
        const qsizetype position = pick(text.size());
        ASSERT_EQ(index.lineOf(position), rebuilt.lineOf(position)) << "step " << step << " at " << position;
    }
}

TEST(LineIndex, InconsistentNotificationsStillGiveTheRightIndex)
{
    // The old text has nine units and the new one eight, so the true change is -1.
    const QString before = QStringLiteral("old\ntext\n");
    const QString after = QStringLiteral("old\nt\n\nx");
    // Each row breaks a different relation. A change of 3, for one, would make nine units into
    // twelve, and a change of 5 with two units inserted would mean that -3 were removed.
    const struct
    {
        const char *name;
        LineIndex::Range edited;
        qsizetype delta;
    } notifications[] = {
        // The text widget reports a whole-text replacement as one unit
        // longer than it is, in the old text and in the new.
        {"wholeTextOneUnitLonger", {0, after.size() + 1}, after.size() - before.size()},
        {"insertionOneUnitLonger", {0, after.size() + 1}, after.size() + 1 - before.size()},
        {"rangePastTheEnd", {5, 100}, 0},
        {"wrongDelta", {0, 1}, 3},
        {"negativeLocation", {-1, 2}, 0},
        {"locationPastTheEnd", {after.size() + 1, 0}, 0},
        {"moreInsertedThanTheRangeHolds", {0, 2}, 5},
    };
    for (const auto &n : notifications) {
        SCOPED_TRACE(n.name);
        LineIndex index = built(before);
        index.apply(n.edited, n.delta, after);
        EXPECT_EQ(index, built(after));
    }
}

TEST(LineIndex, AnIndexOfAnotherTextIsRebuilt)
{
    LineIndex index = built(QStringLiteral("a\nb\nc\nd\n"));
    // The report is plausible in itself, but eight indexed units with no change in length cannot
    // become a text of one unit.
    index.apply({0, 1}, 0, QStringLiteral("x"));
    EXPECT_EQ(index, built(QStringLiteral("x")));
}

} // namespace
