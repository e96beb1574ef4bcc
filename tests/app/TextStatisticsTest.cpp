/*
 * Checks one pass over a text that yields line, word and character counts together with
 * line-length samples for a minimap. The pass may be given a callback that it polls as it goes;
 * when the callback returns true, there is no result at all instead of a partial one.
 */
#include "app/TextStatistics.h"

#include <gtest/gtest.h>

namespace {

struct CountCase
{
    const char *name;
    QString text;
    qint64 lines, words, chars;
};

TEST(TextStatistics, CountsLinesWordsAndUserPerceivedCharacters)
{
    // Lines are line feeds plus one, so an empty text has one line. Characters are grapheme
    // clusters and include blanks and line breaks: the family emoji is 8 UTF-16 units but counts
    // 1, and "a\nb" counts 3.
    const CountCase cases[] = {
        {"empty", QString(), 1, 0, 0},
        {"twoLines", QStringLiteral("a\nb"), 2, 2, 3},
        {"emptyLastLineCounts", QStringLiteral("a\n"), 2, 1, 2},
        {"twoBlanks", QStringLiteral("  "), 1, 0, 2},
        {"familyEmojiIsOneCharacter", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1, 1, 1},
        {"combiningAccentJoinsItsLetter", QStringLiteral("e\u0301te"), 1, 1, 3},
        {"flagIsOneCharacter", QStringLiteral("\U0001F1F7\U0001F1FA!"), 1, 1, 2},
        {"cyrillicWords", QStringLiteral("привет мир"), 1, 2, 10},
        {"noBreakSpaceAndTabSeparate", QStringLiteral("a\u00A0b\tc"), 1, 3, 5},
        {"ideographicSpaceSeparates", QStringLiteral("a\u3000b"), 1, 2, 3},
        {"lineSeparatorEndsAWordButNotALine", QStringLiteral("a\u2028b"), 1, 2, 3},
        {"crlfIsOneCharacterAndNoLineFeed", QStringLiteral("a\r\nb"), 1, 2, 3},
        {"zeroWidthSpaceIsNoSeparator", QStringLiteral("a\u200Bb"), 1, 1, 3},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = TextStatistics::compute(c.text);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->stats.lines, c.lines);
        EXPECT_EQ(result->stats.words, c.words);
        EXPECT_EQ(result->stats.chars, c.chars);
    }
}

// Joins without a final newline, so n lengths give n lines, and a length of 0 at the end still
// makes an empty last line.
QString linesOfLengths(const QList<int> &lengths)
{
    QStringList lines;
    for (const int length : lengths)
        lines.append(QString(length, u'x'));
    return lines.join(u'\n');
}

TEST(TextStatistics, SamplesAtMostFourHundredLinesSpreadOverTheText)
{
    QList<int> lengths;
    for (int i = 0; i < 1000; ++i)
        lengths.append(i % 81);
    const auto result = TextStatistics::compute(linesOfLengths(lengths));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->minimapSamples.size(), 400);
    const int pickedLines[] = {0, 2, 5, 7, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(result->minimapSamples.at(i), float(pickedLines[i]) / 80.0f) << i;
    EXPECT_FLOAT_EQ(result->minimapSamples.at(399), float(997 % 81) / 80.0f);
}

TEST(TextStatistics, SampleIsTheLineLengthOverEightyCappedAtOne)
{
    const auto result = TextStatistics::compute(linesOfLengths({40, 200, 0}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->minimapSamples, (QList<float> {0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(TextStatistics::compute(QString())->minimapSamples, QList<float> {0.0f});
}

TEST(TextStatistics, ACancelledPassStopsWithinTheInterval)
{
    // The text spans three intervals, so a pass that ignored the first true answer would call the
    // counter again.
    const QString text(3 * TextStatistics::cancellationInterval, u'a');
    int tests = 0;
    const auto result = TextStatistics::compute(text, [&] {
        ++tests;
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(TextStatistics::compute(text, [] { return false; }));
}

} // namespace
