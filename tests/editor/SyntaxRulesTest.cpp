/*
 * Tests the table of colouring rules without a view. A parameterised suite compares text marked up
 * by taggedText with the expected tags, and further tests look at the raw spans, their order and
 * their use from several threads. The rest concerns regular expressions that were written to avoid
 * backtracking: each is compared with its plain form on small inputs, and then has to cope with
 * strings so long that the plain form gives up.
 */
#include "TaggedText.h"

#include <QtConcurrent>

#include <random>

#include <gtest/gtest.h>

namespace {

using SyntaxRules::Role;
using SyntaxRules::Span;

struct ColourCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char *name;
    Language language;
    const char16_t *text;
    // The same text with a tag around each coloured stretch, named after its role. Text outside
    // the tags is expected to have no colour.
    const char16_t *tagged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase. Without it a failure would print the bytes of the struct.
void PrintTo(const ColourCase &c, std::ostream *os)
{
    *os << c.name;
}

class ColouringTest : public testing::TestWithParam<ColourCase>
{
};

TEST_P(ColouringTest, PaintsTheExpectedColours)
{
    const ColourCase &c = GetParam();
    // Compared as UTF-8 strings, so a failure shows both texts in readable form.
    EXPECT_EQ(taggedText(c.language, QString::fromUtf16(c.text)).toStdString(),
              QString::fromUtf16(c.tagged).toStdString());
}

// Several cases fix results that a real parser would not give. Comments are painted after strings,
// so "//" or "#" inside a string cuts it short, as in the JavaScript and Python cases. A string
// without its closing quote on the same line does not match at all, which leaves the next line
// free to be coloured. Cyrillic letters count as part of a word when keywords are sought, yet a
// name containing one is not taken for a function call.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColouringTest,
    testing::Values(
        ColourCase {"callIsAFunction", Language::swift, u"run(x)", u"<function>run</function>(x)"},
        ColourCase {"keywordBeforeParenthesisStaysKeyword", Language::swift, u"init (x)",
                    u"<keyword>init</keyword> (x)"},
        ColourCase {"keywordInsideStringIsString", Language::swift, u"x = \"if let\"",
                    u"x = <string>\"if let\"</string>"},
        ColourCase {"escapedQuoteStaysInString", Language::swift, u"\"a\\\"b\" c", u"<string>\"a\\\"b\"</string> c"},
        ColourCase {"stringEndsAtTheLineBreak", Language::swift, u"\"text\nfor", u"\"text\n<keyword>for</keyword>"},
        ColourCase {"singleQuotesAreNoSwiftString", Language::swift, u"'if'", u"'<keyword>if</keyword>'"},
        ColourCase {"singleQuotesAreNoRustString", Language::rust, u"'a' mut", u"'a' <keyword>mut</keyword>"},
        ColourCase {"lineCommentInsideStringRunsToTheLineEnd", Language::javascript, u"s = \"a // b\" + 1;\nnew",
                    u"s = <string>\"a </string><comment>// b\" + 1;</comment>\n<keyword>new</keyword>"},
        ColourCase {"keywordInsideBlockCommentIsComment", Language::rust, u"/* fn\nlet */ fn",
                    u"<comment>/* fn\nlet */</comment> <keyword>fn</keyword>"},
        ColourCase {"hashInPythonStringStartsAComment", Language::python, u"x = \"a # b\"\ny",
                    u"x = <string>\"a </string><comment># b\"</comment>\ny"},
        ColourCase {"jsonKeyAndValueDiffer", Language::json, u"{\"name\": \"Mossvane\", \"n\": 1}",
                    u"{<function>\"name\"</function>: <string>\"Mossvane\"</string>, <function>\"n\"</function>: "
                    u"<number>1</number>}"},
        ColourCase {"jsonNumbers", Language::json, u"[1, 2.5e-3, 0x1F]",
                    u"[<number>1</number>, <number>2.5e-3</number>, <number>0x1F</number>]"},
        ColourCase {"jsonNumberInStringIsString", Language::json, u"{\"k\" : \"1 true\"}",
                    u"{<function>\"k\"</function> : <string>\"1 true\"</string>}"},
        ColourCase {"htmlCommentOverThreeLinesCoversTags", Language::html, u"<!-- a\n<b>x</b>\nc --><i>",
                    u"<comment><!-- a\n<b>x</b>\nc --></comment><keyword><i></keyword>"},
        ColourCase {"cssHexColoursAreNumbers", Language::css, u"a { color: #abc; fill: #aabbccdd; }",
                    u"<keyword>a</keyword> { <function>color</function>: <number>#abc</number>; "
                    u"<function>fill</function>: <number>#aabbccdd</number>; }"},
        ColourCase {"cssIdSelectorBeforeBraceIsKeyword", Language::css, u"#header {}",
                    u"<keyword>#header</keyword> {}"},
        ColourCase {"shellVariablesAreFunctions", Language::shell, u"cp $src ${dst}",
                    u"cp <function>$src</function> <function>${dst}</function>"},
        ColourCase {"shellHashAfterLetterIsNoComment", Language::shell, u"a#b", u"a#b"},
        ColourCase {"shellHashAfterBlankIsComment", Language::shell, u"a #b c\nfi",
                    u"a <comment>#b c</comment>\n<keyword>fi</keyword>"},
        ColourCase {"cDirectiveWithBlanksOnALaterLine", Language::c, u"int x;\n  #  define Y",
                    u"<keyword>int</keyword> x;\n<keyword>  #  define</keyword> Y"},
        ColourCase {"cTwoCharacterLiteralIsNoString", Language::c, u"'ab';\nc = 'a' + '\\n';",
                    u"'ab';\nc = <string>'a'</string> + <string>'\\n'</string>;"},
        ColourCase {"plainIsNeverColoured", Language::plain, u"if \"x\" // 1", u"if \"x\" // 1"},
        ColourCase {"cyrillicLetterNextToKeywordIsPartOfTheWord", Language::swift, u"ifпривет приif при if",
                    u"ifпривет приif при <keyword>if</keyword>"},
        ColourCase {"cyrillicCallIsNoFunction", Language::c, u"fooы(1)", u"fooы(<number>1</number>)"}),
    [](const testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

TEST(SyntaxRules, EveryPatternOfTheTableCompiles)
{
    // The numbers mirror the table: adding or removing a rule means changing the count of its
    // language here.
    const std::pair<Language, qsizetype> counts[] = {
        {Language::plain, 0}, {Language::swift, 6}, {Language::rust, 6}, {Language::python, 7},
        {Language::javascript, 8}, {Language::json, 4}, {Language::html, 6}, {Language::css, 7},
        {Language::shell, 6}, {Language::c, 8},
    };
    for (const auto &[language, count] : counts)
        EXPECT_EQ(SyntaxRules::rules(language).size(), count) << rawValue(language).toStdString();
}

TEST(SyntaxRules, ZeroLengthMatchesPaintNothing)
{
    const QList<SyntaxRules::Rule> rules {{*Regex::compile(QStringLiteral("x*")), Role::keyword}};
    // The pattern also matches the empty string before "a", before "b" and at the end. These
    // matches have to be skipped without stopping the scan, or the second span would be missing.
    EXPECT_EQ(SyntaxRules::spans(rules, QStringLiteral("axxbx")),
              (QList<Span> {{1, 2, Role::keyword}, {4, 1, Role::keyword}}));
}

TEST(SyntaxRules, SpansComeRuleByRuleInPaintingOrder)
{
    // Later spans are painted over earlier ones, so the order of the list carries meaning. It
    // follows the rules, and merely happens to agree with the positions in this text.
    EXPECT_EQ(SyntaxRules::spans(Language::swift, QStringLiteral("f(\"a\") // c")),
              (QList<Span> {{0, 1, Role::function}, {2, 3, Role::string}, {7, 4, Role::comment}}));
}

TEST(SyntaxRules, WorkerThreadsColourLikeTheMainThread)
{
    // Each language's rules are first built here by several threads at once.
    const QString text = QStringLiteral("func f() { return \"a\" } // x\n#define X 1\n{\"k\": [1, true]}");
    const QList<Language> languages = Languages::allCases();
    QList<Language> repeated;
    // Eight rounds over the languages, so that several workers can ask for the same rules at the
    // same time.
    for (int i = 0; i < 8; ++i)
        repeated += languages;
    // Blocks until the workers are done, which makes capturing the local text by reference valid,
    // and returns the results in the order of the input, so they can be compared by index. The
    // main thread asks for its own spans only afterwards.
    const QList<QList<Span>> onWorkers =
        QtConcurrent::blockingMapped(repeated, [&](Language language) { return SyntaxRules::spans(language, text); });
    for (qsizetype i = 0; i < repeated.size(); ++i)
        EXPECT_EQ(onWorkers.at(i), SyntaxRules::spans(repeated.at(i), text)) << rawValue(repeated.at(i)).toStdString();
}

// The table matches strings possessively; each must find exactly what its
// plain backtracking form finds.
struct StringPattern
{
    const char *name;
    const char16_t *backtracking;
    const char16_t *possessive;
    // Replaces the double quote in the shared inputs, so that one set of texts serves all
    // patterns.
    char16_t quote;
};

// The possessive forms never give back what they have taken. That loses no match: the body takes a
// quote only together with the backslash before it, so no shorter body could be followed by a
// closing quote. In return the engine has no positions to remember for a retry.
constexpr StringPattern stringPatterns[] = {
    {"double", uR"re("(?:[^"\\\n]|\\.)*")re", uR"re("(?:[^"\\\n]++|\\.)*+")re", u'"'},
    {"single", uR"re('(?:[^'\\\n]|\\.)*')re", uR"re('(?:[^'\\\n]++|\\.)*+')re", u'\''},
    {"template", uR"re(`(?:[^`\\]|\\.)*`)re", uR"re(`(?:[^`\\]++|\\.)*+`)re", u'`'},
    {"jsonKey", uR"re("(?:[^"\\\n]|\\.)*"(?=\s*:))re", uR"re("(?:[^"\\\n]++|\\.)*+"(?=\s*:))re", u'"'},
};

struct Enumeration
{
    QList<std::pair<qsizetype, qsizetype>> matches;
    // Stays false if the pattern does not compile or the scan breaks off; the matches may then be
    // incomplete.
    bool completed = false;
};

Enumeration enumerate(const QString &pattern, const QString &text)
{
    Enumeration result;
    const std::optional<Regex> regex = Regex::compile(pattern);
    if (!regex)
        return result;
    result.completed = regex->forEachMatch(text, [&](const Regex::Match &match) {
        result.matches.append({match.start, match.length});
        // Returning true asks for the next match.
        return true;
    });
    return result;
}

bool tableUses(const QString &pattern)
{
    for (const Language language : Languages::allCases()) {
        for (const SyntaxRules::Rule &rule : SyntaxRules::rules(language)) {
            // Compares the pattern's source exactly, so even an equivalent rewriting counts as a
            // different pattern.
            if (rule.regex.pattern() == pattern)
                return true;
        }
    }
    return false;
}

TEST(SyntaxRules, PossessiveStringPatternsMatchLikeTheirBacktrackingForms)
{
    // Written with " and swapped to each pattern's own quote.
    const QStringList inputs = {
        QStringLiteral(R"(x = "" + "a" + "b\"c" + "d\\" + "e)"),
        QStringLiteral("\"one\ntwo\" \"\\\nx\" \"tab\\\tend\""),
        QStringLiteral(R"({"k" : "v", "k2": 1, ": ", "x"  :"y"})"),
        QStringLiteral(R"("unterminated \" still "" \\"\\\" "" "a)"),
        QStringLiteral("\"ы\\\"ё\" \"\\\\\" \"\\u{1F600}\" \"😀\""),
        QStringLiteral("\"\"\"\"\" \"\\"),
    };
    for (const StringPattern &p : stringPatterns) {
        SCOPED_TRACE(p.name);
        const QString possessive = QString::fromUtf16(p.possessive);
        // Ties the copy in this test to the table: if only the rule is edited, this fails instead
        // of the test going on to check a pattern no longer in use.
        EXPECT_TRUE(tableUses(possessive));
        // Taken by value because the quotes are swapped in place and the next pattern needs the
        // original.
        for (QString input : inputs) {
            input.replace(u'"', p.quote);
            SCOPED_TRACE(input.toStdString());
            const Enumeration expected = enumerate(QString::fromUtf16(p.backtracking), input);
            const Enumeration actual = enumerate(possessive, input);
            // An unfinished reference would make the comparison below meaningless, so the test
            // stops here.
            ASSERT_TRUE(expected.completed);
            EXPECT_TRUE(actual.completed);
            EXPECT_EQ(actual.matches, expected.matches);
        }
    }
}

TEST(SyntaxRules, CssSelectorsTriedFromWordStartsMatchLikeTheBacktrackingForm)
{
    // The lookbehind refuses to start in the middle of a word. For "abc" with no brace after it
    // the other form tries from a, b and c in turn, rescanning the rest each time, while this one
    // tries once. No match is lost, since a start inside a word is reached only when the whole
    // word has already failed.
    const QString fromWordStarts = QStringLiteral(R"re([.#]?(?<![A-Za-z_])[A-Za-z_][A-Za-z0-9_-]*+(?=\s*\{))re");
    const QString everywhere = QStringLiteral(R"re([.#]?[A-Za-z_][A-Za-z0-9_-]*(?=\s*\{))re");
    EXPECT_TRUE(tableUses(fromWordStarts));
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(19);
    // Picked to hit the edges of the pattern: letters, a digit, both prefixes, the brace, three
    // kinds of blank, and a Cyrillic letter outside the ASCII classes.
    const QString alphabet = QStringLiteral("aZ_9-.# {\n\tы");
    for (int i = 0; i < 20000; ++i) {
        QString input;
        // Lengths run from 0 to 13, so the empty text is tried as well.
        for (int length = int(random() % 14); length > 0; --length)
            input += alphabet.at(random() % alphabet.size());
        ASSERT_EQ(enumerate(fromWordStarts, input).matches, enumerate(everywhere, input).matches)
            << input.toStdString();
    }
}

TEST(SyntaxRules, AStringOfHalfAMillionUnitsIsMatchedWhole)
{
    constexpr qsizetype bodyLength = 524288;
    for (const StringPattern &p : stringPatterns) {
        SCOPED_TRACE(p.name);
        QString body(bodyLength, u'a');
        // Puts in 524 backslashes, each escaping the letter after it, so the body alternates
        // between long runs and escapes. The last one is at 524,000, well before the closing
        // quote, which therefore still ends the string.
        for (qsizetype i = 1000; i < bodyLength; i += 1000)
            body[i] = u'\\';
        // The colon after the long string lets the JSON key pattern match too, because it looks
        // ahead for one.
        const QString text = p.quote + body + p.quote + QStringLiteral(" : ") + p.quote + u'b' + p.quote;
        // Shows why the table needs the possessive forms: the plain one does not get through a
        // string of this length.
        EXPECT_FALSE(enumerate(QString::fromUtf16(p.backtracking), text).completed);
        const Enumeration actual = enumerate(QString::fromUtf16(p.possessive), text);
        EXPECT_TRUE(actual.completed);
        ASSERT_FALSE(actual.matches.isEmpty());
        // The body plus its two quotes, 524,290 units from the start.
        EXPECT_EQ(actual.matches.first(), (std::pair<qsizetype, qsizetype>(0, bodyLength + 2)));
    }
}

TEST(SyntaxRules, ColouringGoesOnAfterALongString)
{
    // Two ordinary tokens follow the long string; a scan that broke off inside it would leave them
    // without colour.
    const QString text =
        u'"' + QString(524288, u'a') + QStringLiteral("\"\nlet b = \"after\" // done");
    const QList<Span> found = SyntaxRules::spans(Language::swift, text);
    const qsizetype after = text.indexOf(QStringLiteral("\"after\""));
    EXPECT_TRUE(found.contains(Span {0, 524290, Role::string}));
    EXPECT_TRUE(found.contains(Span {after, 7, Role::string}));
    // The quoted word takes 7 units and a blank follows, so the comment starts 8 units after it.
    EXPECT_TRUE(found.contains(Span {after + 8, 7, Role::comment}));
}

} // namespace
