/*
 * Feeds raw byte sequences to TextFileReader::decode and checks the text, the encoding name, the
 * line endings and the lossy flag together. One parameterized test body serves a table of cases,
 * so new behaviour is covered by adding a row. The rows trace a chain of fallbacks: byte order
 * mark, strict UTF-8, CP1251, CP1252, and finally UTF-8 with replacement characters.
 */
#include "store/TextFileReader.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    // Becomes the last part of the generated test name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char *name;
    QByteArray bytes;
    QString text;
    const char *encoding;
    const char *lineEndings;
    bool lossy;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodingTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodingTest, FindsTheEncodingAndLineEndings)
{
    const DecodeCase &c = GetParam();
    const TextFileReader::Result result = TextFileReader::decode(c.bytes);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.encodingName, QString::fromLatin1(c.encoding));
    EXPECT_EQ(result.lineEndings, QString::fromLatin1(c.lineEndings));
    EXPECT_EQ(result.lossy, c.lossy);
    // Holds for every row: whatever endings the bytes had, the decoded text has only line feeds.
    EXPECT_FALSE(result.text.contains(u'\r'));
}

// Takes ints because values such as 0xEF do not fit a signed char in braces. Zero bytes are kept
// too, which a QByteArray made from a plain C string would cut off at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int v : values)
        result.append(static_cast<char>(v));
    return result;
}

// The fallback rows turn on bytes an encoding leaves undefined. 0xFF is invalid UTF-8 but a letter
// in CP1251; 0x98 is undefined in CP1251, so CP1252 is used; adding 0x81, undefined in CP1252,
// leaves only the lossy result. A UTF-8 mark followed by invalid bytes is not stripped but decoded
// as three CP1251 characters. For line endings a single CRLF decides: CR CR LF gives two line
// feeds and "CRLF", while a lone CR counts as "LF".
INSTANTIATE_TEST_SUITE_P(
    ByteSequences, DecodingTest,
    testing::Values(
        DecodeCase {"empty", {}, {}, "UTF-8", "LF", false},
        DecodeCase {"onlyUtf8Mark", bytes({0xEF, 0xBB, 0xBF}), {}, "UTF-8", "LF", false},
        DecodeCase {"utf8MarkThenText", bytes({0xEF, 0xBB, 0xBF, 'h', 'i'}), QStringLiteral("hi"), "UTF-8", "LF", false},
        DecodeCase {"secondMarkStaysInText", bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 'a'}),
                    QStringLiteral("\uFEFFa"), "UTF-8", "LF", false},
        DecodeCase {"utf8MarkThenInvalidFallsToCp1251", bytes({0xEF, 0xBB, 0xBF, 0xFF}),
                    QStringLiteral("\u043F\u00BB\u0457\u044F"), "CP1251", "LF", false},
        DecodeCase {"utf16LittleEndian", bytes({0xFF, 0xFE, 0x68, 0x00, 0x69, 0x00}), QStringLiteral("hi"), "UTF-16",
                    "LF", false},
        DecodeCase {"utf16BigEndian", bytes({0xFE, 0xFF, 0x00, 0x68, 0x00, 0x69}), QStringLiteral("hi"), "UTF-16",
                    "LF", false},
        DecodeCase {"utf16Crlf", bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0}), QStringLiteral("a\nb"),
                    "UTF-16", "CRLF", false},
        DecodeCase {"cyrillicUtf8", QByteArray("\xD0\xBF\xD1\x80\xD0\xB8"), QStringLiteral("при"), "UTF-8", "LF",
                    false},
        DecodeCase {"singleFFIsCp1251", bytes({0xFF}), QStringLiteral("я"), "CP1251", "LF", false},
        DecodeCase {"cp1251Text", bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}), QStringLiteral("Привет"), "CP1251",
                    "LF", false},
        DecodeCase {"utf8CutOffAtTheEndIsRejected", bytes({'a', 0xD0}), QStringLiteral("aР"), "CP1251", "LF", false},
        DecodeCase {"overlongUtf8IsRejected", bytes({0xC0, 0xAF}), QStringLiteral("\u0410\u0407"), "CP1251", "LF", false},
        DecodeCase {"fourByteUtf8", bytes({'a', 0xF0, 0x9F, 0x98, 0x80}), QStringLiteral("a\U0001F600"), "UTF-8",
                    "LF", false},
        DecodeCase {"utf8SurrogateIsRejected", bytes({0xED, 0xA0, 0x80}), QStringLiteral("\u043D\u00A0\u0402"),
                    "CP1251", "LF", false},
        DecodeCase {"utf8BeyondUnicodeIsRejected", bytes({0xF4, 0x90, 0x80, 0x80}),
                    QStringLiteral("\u0444\u0452\u0402\u0402"), "CP1251", "LF", false},
        DecodeCase {"utf8ThreeByteCutOffIsRejected", bytes({0xE2, 0x82}), QStringLiteral("\u0432\u201A"), "CP1251",
                    "LF", false},
        DecodeCase {"byte98IsCp1252", bytes({0x98, 0xE9}), QStringLiteral("\u02DC\u00E9"), "CP1252", "LF", false},
        DecodeCase {"bytes98And81AreLossy", bytes({'a', 0x98, 0x81}), QStringLiteral("a\uFFFD\uFFFD"), "UTF-8?",
                    "LF", true},
        DecodeCase {"mixedEndingsAreCrlf", bytes({'a', '\r', '\n', 'b', '\r', 'c'}), QStringLiteral("a\nb\nc"),
                    "UTF-8", "CRLF", false},
        DecodeCase {"loneCrIsLf", bytes({'a', '\r', 'b'}), QStringLiteral("a\nb"), "UTF-8", "LF", false},
        DecodeCase {"crBeforeCrlf", bytes({'\r', '\r', '\n'}), QStringLiteral("\n\n"), "UTF-8", "CRLF", false},
        DecodeCase {"lfOnlyUnchanged", QByteArray("one\ntwo\n"), QStringLiteral("one\ntwo\n"), "UTF-8", "LF", false}),
    [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

} // namespace
