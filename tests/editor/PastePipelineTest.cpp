/*
 * Checks how clipboard data becomes plain text, from the parts up to the whole. First normalize
 * runs over a table of strings, then RtfReader over fixture files, and last plainString picks one
 * format out of a QMimeData: plain text, then RTF, then HTML, then the first URL. Text, RTF and
 * HTML pass through the clean-up, a URL does not. A result of nullopt means that a source gave no
 * text, and it is what lets the next format have its turn.
 */
#include "editor/PastePipeline.h"
#include "editor/RtfReader.h"
#include "support/FileFixtures.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using PastePipeline::Cleanup;

// In order: quotes, dashes, trimming of line ends, collapsing of blank lines, as the cases with a
// single switch show.
constexpr Cleanup everyCleanup{true, true, true, true};

struct NormalizeCase
{
    const char *name;
    // Ends at its first zero unit, because fromUtf16 is called without a length; a case therefore
    // cannot hold U+0000.
    const char16_t *input;
    // Having no value stands for a paste without application state, which differs from Cleanup{},
    // where the switches exist but are off.
    std::optional<Cleanup> cleanup;
    const char16_t *expected;
};

QByteArray fixture(const char *name)
{
    return FileFixtures::readFile(TestEnvironment::dataPath(QStringLiteral("editor/data/paste/") + QLatin1String(name)));
}

TEST(PastePipeline, NormalizeCleansLineBreaksInvisiblesAndWhatTheSwitchesAsk)
{
    // Some results depend on order. In "trim before collapse" the blank-only line is emptied
    // first, which makes three line feeds in a row, and these then shrink to two; collapsing first
    // would leave all three. A line feed followed by a carriage return counts as two breaks,
    // unlike the pair the other way round. A joiner survives only between emoji: U+2764 is shown
    // as text by default, so it needs U+FE0F before the joiner, while U+2615 does not.
    const NormalizeCase cases[] = {
        {"empty", u"", everyCleanup, u""},
        {"line breaks", u"a\r\nb\rc\u2028d\u2029e\n\rf", std::nullopt, u"a\nb\nc\nd\ne\n\nf"},
        {"spaces that become a space", u"1\u00A02\u20023\u20034\u20055\u20076\u20097\u202F8", std::nullopt,
         u"1 2 3 4 5 6 7 8"},
        {"spaces that stay", u"a\u2000b\u2001c\u2004d\u2006e\u2008f\u200Ag\u2060h", std::nullopt,
         u"a\u2000b\u2001c\u2004d\u2006e\u2008f\u200Ag\u2060h"},
        {"dropped characters", u"a\u00ADb\u200Bc\u200Cd\uFEFFe", std::nullopt, u"abcde"},
        {"joiner between letters", u"a\u200Db", std::nullopt, u"ab"},
        {"joiners of a family", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", std::nullopt,
         u"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"heart with variation selector joined to fire", u"\u2764\uFE0F\u200D\U0001F525", std::nullopt,
         u"\u2764\uFE0F\u200D\U0001F525"},
        {"emoji-presentation symbols joined", u"\u2615\u200D\u2615", std::nullopt, u"\u2615\u200D\u2615"},
        {"text-presentation symbols joined", u"\u2764\u200D\u2764", std::nullopt, u"\u2764\u2764"},
        {"joiner after a letter before an emoji", u"a\u200D\U0001F44D", std::nullopt, u"a\U0001F44D"},
        {"characters beyond the first plane", u"\U00010428 \U0001F600", std::nullopt, u"\U00010428 \U0001F600"},
        {"quotes", u"\u201Ca\u201D \u00ABb\u00BB \u201Ec\u201C \u2018d\u2019 \u201Ae\u2018",
         Cleanup{true, false, false, false}, u"\"a\" \"b\" \"c\" 'd' 'e'"},
        {"dashes", u"a\u2014b\u2013c", Cleanup{false, true, false, false}, u"a-b-c"},
        {"trim keeps the blanks of the last line", u"a \t\nb\u00A0\nc  ", Cleanup{false, false, true, false},
         u"a\nb\nc  "},
        {"collapse", u"a\n\nb\n\n\nc\n\n\n\n", Cleanup{false, false, false, true}, u"a\n\nb\n\nc\n\n"},
        {"trim before collapse", u"a\n \t\n\nb", Cleanup{false, false, true, true}, u"a\n\nb"},
        {"switches off", u"\u201Ca\u201D \u2014 b \n\n\n\nc", Cleanup{}, u"\u201Ca\u201D \u2014 b \n\n\n\nc"},
        {"no application state", u"\u201Ca\u201D \u2014 b\u00A0\r\n\n\n\nc", std::nullopt,
         u"\u201Ca\u201D \u2014 b \n\n\n\nc"},
        {"every switch", u"\u201Ca\u201D \u2014 b\u00A0\r\n\n\n\nc", everyCleanup, u"\"a\" - b\n\nc"},
    };
    for (const NormalizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PastePipeline::normalize(QString::fromUtf16(c.input), c.cleanup), QString::fromUtf16(c.expected));
    }
}

TEST(PastePipeline, RtfFixturesGiveTheirCharactersOnly)
{
    // The reader's own output, before any clean-up: the curly quotes and the final line feed are
    // still there, and escaped braces and backslashes have become plain characters.
    const std::pair<const char *, const char16_t *> cases[] = {
        {"cyrillic-ansicpg1251.rtf", u"Привет, мир!\nВторая\tстрока\n"},
        {"unicode-escapes.rtf", u"Примвé\U0001F60A\ncafé \u201Cx\u201D"},
        {"nested-groups-picture.rtf", u"Before bold nested text after\nTail {x} \\ end"},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RtfReader::plainText(fixture(name)), QString::fromUtf16(expected));
    }
}

TEST(PastePipeline, BrokenRtfIsNotRead)
{
    for (const char *name : {"broken-extra-close.rtf", "broken-not-rtf.rtf"}) {
        SCOPED_TRACE(name);
        // Damaged input gives nullopt, not the part read so far, so plainString can move on to
        // another format.
        EXPECT_EQ(RtfReader::plainText(fixture(name)), std::nullopt);
    }
}

TEST(PastePipeline, PlainTextWinsAndIsNormalized)
{
    QMimeData data;
    data.setText(QStringLiteral("a\r\nb\u00A0"));
    // A valid RTF and an HTML version compete here, so the result shows the order of choice; the
    // last blank stays because no trimming was asked for.
    data.setData(QStringLiteral("text/rtf"), fixture("cyrillic-ansicpg1251.rtf"));
    data.setHtml(QStringLiteral("<p>html</p>"));
    EXPECT_EQ(PastePipeline::plainString(data, std::nullopt), QStringLiteral("a\nb "));
}

TEST(PastePipeline, RtfComesBeforeHtmlAndIsCleanedUp)
{
    for (const char *format : {"text/rtf", "application/rtf"}) {
        SCOPED_TRACE(format);
        QMimeData data;
        data.setData(QLatin1String(format), fixture("unicode-escapes.rtf"));
        data.setHtml(QStringLiteral("<p>html</p>"));
        // The fixture holds curly quotes, as the reader test shows, so the straight ones prove
        // that RTF text is cleaned up as well.
        EXPECT_EQ(PastePipeline::plainString(data, everyCleanup), QStringLiteral("Примвé\U0001F60A\ncafé \"x\""));
    }
}

TEST(PastePipeline, HtmlGivesItsTextWithoutTitleStyleOrPictures)
{
    QMimeData data;
    data.setHtml(QString::fromUtf8(fixture("page.html")));
    EXPECT_EQ(PastePipeline::plainString(data, std::nullopt), QStringLiteral("Первый абзац\n«Второй» — жирный\nперенос"));
    EXPECT_EQ(PastePipeline::plainString(data, everyCleanup), QStringLiteral("Первый абзац\n\"Второй\" - жирный\nперенос"));
}

TEST(PastePipeline, BrokenRtfFallsThroughToHtmlThenToTheUrl)
{
    QMimeData withHtml;
    withHtml.setData(QStringLiteral("text/rtf"), fixture("broken-extra-close.rtf"));
    withHtml.setHtml(QStringLiteral("<p>from html</p>"));
    EXPECT_EQ(PastePipeline::plainString(withHtml, std::nullopt), QStringLiteral("from html"));

    QMimeData withUrl;
    withUrl.setData(QStringLiteral("text/rtf"), fixture("broken-not-rtf.rtf"));
    withUrl.setUrls({QUrl(QStringLiteral("https://example.com/a%E2%80%94b"))});
    // The escape %E2%80%94 is an em dash. Decoding it before the clean-up would turn it into a
    // hyphen and change the address.
    EXPECT_EQ(PastePipeline::plainString(withUrl, everyCleanup), QStringLiteral("https://example.com/a%E2%80%94b"));
}

TEST(PastePipeline, AUrlAloneGivesItsFullStringUncleaned)
{
    QMimeData data;
    // Only the first of the two URLs is used. Its letters, curly quotes and trailing blanks come
    // out percent-encoded, so the quotes are not straightened and the blanks not trimmed.
    data.setUrls({QUrl(QStringLiteral("https://example.com/путь?q=“a”  \u00A0")),
                  QUrl(QStringLiteral("https://example.com/second"))});
    EXPECT_EQ(PastePipeline::plainString(data, everyCleanup),
              QStringLiteral("https://example.com/%D0%BF%D1%83%D1%82%D1%8C?q=%E2%80%9Ca%E2%80%9D%20%20%C2%A0"));
}

TEST(PastePipeline, AnImageAloneGivesNothing)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QMimeData data;
    data.setImageData(image);
    EXPECT_EQ(PastePipeline::plainString(data, everyCleanup), std::nullopt);
    // With no format at all the answer is also nullopt rather than an empty string, so a caller
    // can tell that there is nothing to insert.
    EXPECT_EQ(PastePipeline::plainString(QMimeData(), std::nullopt), std::nullopt);
}

} // namespace
