/*
 * Exercises compiling, matching, template expansion and replacement of the regex wrapper. compile
 * gives an optional, firstMatch an optional match with its position, and expandTemplate combines a
 * template, the searched text and that match. The searches over a whole text can take a stop check
 * and report whether they ran to the end.
 */
#include "platform/Regex.h"

#include <gtest/gtest.h>

namespace {

// A pattern that fails to compile and one that finds nothing both give the marker text, so either
// shows up as a mismatch in the table.
QString expanded(const QString &pattern, const QString &text, const QString &templateText)
{
    const std::optional<Regex> regex = Regex::compile(pattern);
    const std::optional<Regex::Match> match = regex ? regex->firstMatch(text) : std::nullopt;
    return match ? Regex::expandTemplate(templateText, text, *match) : QStringLiteral("<no match>");
}

} // namespace

TEST(Regex, ExpandsTemplates)
{
    // A two-digit number counts as a group when that many groups exist: with eleven groups $11 is
    // the eleventh, with one group $12 is $1 followed by 2.
    const struct
    {
        const char16_t *pattern;
        const char16_t *text;
        const char16_t *templateText;
        const char16_t *expected;
    } cases[] = {
        {u"(\\w+)@(\\w+)", u"кот@дом", u"$2 и $1", u"дом и кот"},
        {u"(\\w+)", u"слово", u"[$0]", u"[слово]"},
        {u"(a)", u"a", u"$x $ end$", u"$x $ end$"},
        {u"(a)", u"a", u"$2", u"$2"},          // no second group: literal
        {u"(a)", u"a", u"$12", u"a2"},         // one group: "$1" then "2"
        {u"(a)(b)?", u"a", u"<$2>", u"<>"},    // a group that took no part
        {u"(a)", u"a", u"\\$1 \\\\ \\x", u"$1 \\ x"},
        {u"(a)", u"a", u"end\\", u"end\\"},    // a lone backslash at the end stays
        {u"(1)(2)(3)(4)(5)(6)(7)(8)(9)(10)(11)", u"1234567891011", u"$11|$10|$1", u"11|10|1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.templateText).toStdString());
        EXPECT_EQ(expanded(QString::fromUtf16(c.pattern), QString::fromUtf16(c.text),
                           QString::fromUtf16(c.templateText)),
                  QString::fromUtf16(c.expected));
    }
}

TEST(Regex, EscapedTextMatchesAndIsInsertedLiterally)
{
    const QString literal = QStringLiteral("a.b $1 \\d (x|y) [*] ^{2}+? / # é");
    const std::optional<Regex> regex = Regex::compile(Regex::escaped(literal));
    ASSERT_TRUE(regex);
    const QString text = QStringLiteral("aXb ") + literal;
    const std::optional<Regex::Match> match = regex->firstMatch(text);
    ASSERT_TRUE(match);
    // The prefix "aXb " is four units long, so the match has to begin right behind it, at the
    // literal copy.
    EXPECT_EQ(match->start, 4);
    EXPECT_EQ(Regex::expandTemplate(Regex::escapedTemplate(literal), text, *match), literal);
}

TEST(Regex, ReplaceAllInsertsAtEveryEmptyMatchButNeverInsideASurrogatePair)
{
    const std::optional<Regex> regex = Regex::compile(QStringLiteral("x*"));
    ASSERT_TRUE(regex);
    const Regex::Replaced replaced = regex->replaceAll(QStringLiteral("a😀xb"), QStringLiteral("-"));
    EXPECT_TRUE(replaced.completed);
    // Empty matches come before a and before the emoji, then x itself at 3, then empty ones before
    // b and at the end. The emoji takes units 1 and 2, and no dash goes between them.
    EXPECT_EQ(replaced.text, QStringLiteral("-a-😀--b-"));
}

TEST(Regex, ReplaceAllFillsInCaptureGroups)
{
    const std::optional<Regex> regex = Regex::compile(QStringLiteral("(\\d+)-(\\d+)"));
    ASSERT_TRUE(regex);
    EXPECT_EQ(regex->replaceAll(QStringLiteral("1-2, 30-40."), QStringLiteral("$2:$1")).text,
              QStringLiteral("2:1, 40:30."));
}

TEST(Regex, AStopCheckEndsAPathologicalSearchAndKeepsWhatWasFound)
{
    // Every unclosed comment makes the lazy pattern scan to the end of the
    // text: quadratic, minutes for this text without a limit.
    QString text = QStringLiteral("/* closed */ ");
    for (int i = 0; i < 200'000; ++i)
        text += QStringLiteral("/* ");
    const std::optional<Regex> regex = Regex::compile(QStringLiteral("/\\*[\\s\\S]*?\\*/"));
    ASSERT_TRUE(regex);

    QList<qsizetype> found;
    const bool completed = regex->forEachMatch(text, [&](const Regex::Match &match) {
        found.append(match.start);
        return true;
    }, 0, -1, Regex::timeLimit(std::chrono::milliseconds(200)));

    EXPECT_FALSE(completed);
    // The closed comment at 0 is reported before the limit strikes, and it stays in the list
    // although the search as a whole did not finish.
    EXPECT_EQ(found, QList<qsizetype> {0});

    const Regex::Replaced replaced =
        regex->replaceAll(text, QStringLiteral("C"), Regex::timeLimit(std::chrono::milliseconds(200)));
    EXPECT_FALSE(replaced.completed);
    EXPECT_TRUE(replaced.text.startsWith(QStringLiteral("C /* /* ")));
    // The closed comment has 12 characters and its replacement one; the unsearched rest is carried
    // over in full.
    EXPECT_EQ(replaced.text.size(), text.size() - 12 + 1);
}
