/*
 * Checks that line, word and character counts carried through edits equal those of a fresh count.
 * Each test seeds the statistics with a full pass over a text, reports edits to them, and in most
 * cases lets a recount read the touched text back through a callback. The callback must serve the
 * text as it stands after the reported edits, or the recount fails.
 */
#include "app/LineStatistics.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A replacement measured in UTF-16 units, as QString counts them. The location refers to the text
// left by the previous edit of the same case, not to the first text.
struct Edit
{
    qsizetype location;
    qsizetype removed;
    QString inserted;
};

struct EditCase
{
    const char *name;
    QString text;
    QList<Edit> edits;
};

QString longLine(qsizetype length, QChar fill = u'x')
{
    return QString(length, fill);
}

// Follows the edits from the counts of the first text and compares, after
// each edit, with a count of the whole edited text.
TEST(LineStatistics, FollowingEditsGivesTheFiguresOfAFullCount)
{
    const QString cyrillic = QStringLiteral("Привет мир\nвторая строка\n");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // In the Cyrillic case, for example, a space at 3 splits "Привет" into "При" and "вет", and
    // removing unit 3 joins them again. Unit 10 is then the line feed after "Привет мир";
    // replacing it with a dash merges the two lines.
    const EditCase cases[] = {
        {"typingAtTheEnd", QStringLiteral("one two\nthree"), {{13, 0, QStringLiteral(" four")}, {18, 0, QStringLiteral("\n")}}},
        {"cyrillicWordSplitAndJoined", cyrillic, {{3, 0, QStringLiteral(" ")}, {3, 1, QString()}, {10, 1, QStringLiteral("—")}}},
        {"emojiJoinedPieceByPiece",
         QStringLiteral("a \U0001F468 b"),
         {{4, 0, QStringLiteral("\u200D")}, {5, 0, QStringLiteral("\U0001F469")}, {2, 2, QString()}}},
        {"emojiFamilyCutInTheMiddle", family + QStringLiteral(" end"), {{2, 1, QString()}, {0, 0, family}}},
        {"combiningAccentTypedAfterItsLetter", QStringLiteral("cafe\nx"), {{4, 0, QStringLiteral("\u0301")}}},
        {"carriageReturnBeforeALineFeed",
         QStringLiteral("a\nb\nc"),
         {{1, 0, QStringLiteral("\r")}, {5, 0, QStringLiteral("\r\n")}, {1, 1, QString()}}},
        {"lineFeedTypedAfterACarriageReturn", QStringLiteral("a\rb"), {{2, 0, QStringLiteral("\n")}, {2, 1, QString()}}},
        {"carriageReturnEndingTheText", QStringLiteral("x\n"), {{2, 0, QStringLiteral("\r")}, {3, 0, QStringLiteral("\ny")}}},
        {"joinOfLongLines",
         longLine(5000) + u'\n' + longLine(7000, u'y') + u'\n' + QStringLiteral("short"),
         {{5000, 1, QString()}, {4000, 8001, QStringLiteral(" ")}, {0, 0, QStringLiteral("new\n\n")}}},
        {"splitOfALongLine", longLine(20000, u'w'), {{10000, 0, QStringLiteral("\n \n")}, {0, 10001, QString()}}},
        {"everythingReplaced", QStringLiteral("a\nb\nc\n"), {{0, 6, QStringLiteral("один\r\nдва")}, {0, 9, QString()}}},
        {"emptyTextTypedInto", QString(), {{0, 0, QStringLiteral("\n")}, {1, 0, QStringLiteral("й ")}, {0, 3, QString()}}},
        {"manyLinesAddedForTheSamples", QStringLiteral("x"), {{1, 0, QStringLiteral("\nab").repeated(900)}}},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        LineStatistics lines;
        lines.reset(*TextStatistics::lines(text));
        for (const Edit &edit : c.edits) {
            SCOPED_TRACE(edit.location);
            // The text changes before the recount because the callback below reads from it.
            text.replace(edit.location, edit.removed, edit.inserted);
            lines.apply(edit.location, edit.removed, edit.inserted);
            ASSERT_TRUE(lines.recount([&](TextRange range) { return text.mid(range.location, range.length); }));
            EXPECT_EQ(lines.pendingUnits(), 0);
            EXPECT_EQ(lines.length(), text.size());
            const TextStatistics::Result expected = *TextStatistics::compute(text);
            const TextStatistics::Result result = lines.summary();
            EXPECT_EQ(result.stats.lines, expected.stats.lines);
            EXPECT_EQ(result.stats.words, expected.stats.words);
            EXPECT_EQ(result.stats.chars, expected.stats.chars);
            EXPECT_EQ(result.minimapSamples, expected.minimapSamples);
        }
    }
}

TEST(LineStatistics, OnlyTheRunsAnEditTouchedAreReadAgain)
{
    QString text = QStringLiteral("first line\nsecond line\nthird line\nfourth line");
    LineStatistics lines;
    lines.reset(*TextStatistics::lines(text));
    text.insert(11, u'X');
    lines.apply(11, 0, QStringLiteral("X"));
    // Position 38 already counts the inserted X. The last line now starts at 35, so the new text
    // lands after "fou".
    text.insert(38, QStringLiteral("!\n"));
    lines.apply(38, 0, QStringLiteral("!\n"));
    QList<TextRange> read;
    ASSERT_TRUE(lines.recount([&](TextRange range) {
        read.append(range);
        return text.mid(range.location, range.length);
    }));
    // The ranges leave out the line feeds: "Xsecond line" is 12 units from 11, and "fou!", a line
    // feed and "rth line" make 13 units from 35. The untouched first and third lines are not read.
    EXPECT_EQ(read, (QList<TextRange> {{11, 12}, {35, 13}}));
}

TEST(LineStatistics, AnEditThatDoesNotFitTheTextMakesItInvalid)
{
    const QString text = QStringLiteral("abc\ndef");
    LineStatistics beyondTheEnd;
    beyondTheEnd.reset(*TextStatistics::lines(text));
    // The text has 7 units, so only one is left to remove at 6, not five.
    beyondTheEnd.apply(6, 5, QString());
    EXPECT_FALSE(beyondTheEnd.isValid());

    // An edit that went unreported shows when its lines are read.
    LineStatistics unreported;
    unreported.reset(*TextStatistics::lines(text));
    unreported.apply(1, 0, QStringLiteral("x"));
    // The reported edit makes the first line "axbc", four units, while the callback returns five
    // with a line feed among them. The recount must refuse this rather than keep counts that no
    // longer describe the text.
    EXPECT_FALSE(unreported.recount([](TextRange) { return QStringLiteral("ax\nbc"); }));
    EXPECT_FALSE(unreported.isValid());
}

} // namespace
