/*
 * Checks how mime data becomes plain text: which source is chosen, how each is read and how the
 * result is cleaned. PastePipeline::plainString takes plain text first, then RTF, HTML and the
 * first URL, passing over a source that cannot be read, and gives nullopt when none is left. Text
 * from the first three goes through the normalization that the table of cases covers, while a URL
 * is left as it is. HTML has two readings, the toolkit's and the simpler HtmlTextContent, which
 * stands in when the toolkit takes too long.
 */
#include "editor/HtmlReader.h"
#include "editor/HtmlTextContent.h"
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

// The switches are in the order quotes, dashes, trim trailing blanks, collapse empty lines, as the
// cases below with a single true show.
constexpr Cleanup everyCleanup{true, true, true, true};

// A cleanup of nullopt and one with every switch off both leave quotes, dashes and empty lines
// alone, and line breaks and invisible characters are handled in either case. The strings are read
// up to their terminating zero, so a case cannot contain U+0000.
struct NormalizeCase
{
    const char *name;
    const char16_t *input;
    std::optional<Cleanup> cleanup;
    const char16_t *expected;
};

QByteArray fixture(const char *name)
{
    return FileFixtures::readFile(TestEnvironment::dataPath(QStringLiteral("editor/data/paste/") + QLatin1String(name)));
}

TEST(PastePipeline, NormalizeCleansLineBreaksInvisiblesAndWhatTheSwitchesAsk)
{
    // CR LF counts as one break but LF CR as two. A joiner survives only between two emoji, so a
    // heart keeps it with its variation selector and loses it without. Trimming needs a line feed
    // after the blanks, so those ending the text stay. It must also come before collapsing: "a\n
    // \t\n\nb" first becomes "a\n\n\nb" and then "a\n\nb", while the other order would leave the
    // three breaks in place.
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
    // Paragraph ends come out as line feeds and tabs stay tabs. In the last file the picture
    // contributes nothing, while escaped braces and backslashes count as text.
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
        // The result is nullopt and not an empty string, which is what lets a paste go on to the
        // next source.
        EXPECT_EQ(RtfReader::plainText(fixture(name)), std::nullopt);
    }
}

TEST(PastePipeline, PlainTextWinsAndIsNormalized)
{
    QMimeData data;
    // All three sources are present, and only the plain text may be used. Its CR LF and
    // non-breaking space are normalized even though no switches are given.
    data.setText(QStringLiteral("a\r\nb\u00A0"));
    data.setData(QStringLiteral("text/rtf"), fixture("cyrillic-ansicpg1251.rtf"));
    data.setHtml(QStringLiteral("<p>html</p>"));
    EXPECT_EQ(PastePipeline::plainString(data, std::nullopt), QStringLiteral("a\nb "));
}

TEST(PastePipeline, RtfComesBeforeHtmlAndIsCleanedUp)
{
    // RTF is offered under either of two mime types, and both must be looked up before the HTML.
    for (const char *format : {"text/rtf", "application/rtf"}) {
        SCOPED_TRACE(format);
        QMimeData data;
        data.setData(QLatin1String(format), fixture("unicode-escapes.rtf"));
        data.setHtml(QStringLiteral("<p>html</p>"));
        // The curly quotes of the file become straight ones, which shows that the cleanup applies
        // to text read from RTF too.
        EXPECT_EQ(PastePipeline::plainString(data, everyCleanup), QStringLiteral("Примвé\U0001F60A\ncafé \"x\""));
    }
}

TEST(PastePipeline, HtmlGivesItsTextWithoutTitleStyleOrPictures)
{
    QMimeData data;
    data.setHtml(QString::fromUtf8(fixture("page.html")));
    // The same page is read twice: without switches it keeps its guillemets and long dash, and
    // with all of them on both become ASCII.
    EXPECT_EQ(PastePipeline::plainString(data, std::nullopt), QStringLiteral("Первый абзац\n«Второй» — жирный\nперенос"));
    EXPECT_EQ(PastePipeline::plainString(data, everyCleanup), QStringLiteral("Первый абзац\n\"Второй\" - жирный\nперенос"));
}

TEST(PastePipeline, HtmlTheReaderTakesSecondsOverGivesItsTextContentWithinTheBudget)
{
    // A table of 6.7 KB with large spans: the toolkit reads it in seconds.
    const QString slow = QString::fromUtf8(fixture("slow-table.html"));
    // The default time budget applies here. The same reader must serve both calls below, because
    // the second checks what happens while the first reading is still running.
    HtmlReader reader;
    const QString text = reader.plainText(slow);
    // Equality with the text content shows that the fallback answered. The start and end checked
    // next guard against both sides being empty or cut short.
    EXPECT_EQ(text, HtmlTextContent::of(slow));
    EXPECT_TRUE(text.startsWith(u"cell 0.0\ncell 0.1\ncell 0.2\ncell 0.3\ncell 1.0\n")) << text.left(80).toStdString();
    EXPECT_TRUE(text.endsWith(u"cell 34.3"));
    // While that reading goes on, the next paste does not queue behind it.
    EXPECT_EQ(reader.plainText(QStringLiteral("<p>next&hellip;</p>")), QStringLiteral("next\u2026"));

    // A reader with time to spare gives the toolkit's reading.
    HtmlReader unhurried(std::chrono::seconds(30));
    EXPECT_EQ(unhurried.plainText(QString::fromUtf8(fixture("page.html"))),
              QStringLiteral("Первый абзац\n«Второй» — жирный\nперенос"));
}

TEST(PastePipeline, PastedHtmlNeverMakesTheReaderLoadAFile)
{
    // Read as a style sheet, /dev/zero would never end.
    const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"/dev/zero\"></head>"
                                        "<body><p>kept<img src=\"/dev/zero\"></p></body></html>");
    // Qt's plain text marks an image with U+FFFC, so expecting just "kept" also checks that the
    // mark is removed.
    EXPECT_EQ(HtmlReader::readWithoutBound(html), QStringLiteral("kept"));
}

TEST(PastePipeline, TheTextContentOfHtmlReadsLikeTheToolkitsReading)
{
    // The expected texts fix the rules of the simpler reading. White space collapses to one blank
    // and vanishes at the edges of blocks, except in pre. The end of one block and the start of
    // the next give a single break, while each br gives its own, so "b<br/><br>c" has an empty
    // line. Decimal 1046 and hexadecimal 416 are the same letter. An unknown reference, or a "<"
    // that opens no tag, stays as written.
    const struct
    {
        const char *name;
        QString html;
        QString expected;
    } cases[] = {
        {"a page", QString::fromUtf8(fixture("page.html")), QStringLiteral("Первый абзац\n«Второй» — жирный\nперенос")},
        {"white space", QStringLiteral("  <div>a \n\t b</div>  <div> c </div>"), QStringLiteral("a b\nc")},
        {"preformatted", QStringLiteral("<p>x</p><pre>  if (a)\n\treturn;</pre>"), QStringLiteral("x\n  if (a)\n\treturn;")},
        {"references", QStringLiteral("&lt;a&gt; &amp; &#1046;&#x416; &unknown; & AT&T;"),
         QStringLiteral("<a> & ЖЖ &unknown; & AT&T;")},
        {"comments, scripts and styles", QStringLiteral("a<!-- <p>hidden</p> --><script>if (a < b) x();</script>"
                                                        "<STYLE>p {}</STYLE>b"),
         QStringLiteral("ab")},
        {"attributes holding >", QStringLiteral("<a title=\"1 > 0\" href='x'>link</a>"), QStringLiteral("link")},
        {"a lone <", QStringLiteral("1 < 2 <3"), QStringLiteral("1 < 2 <3")},
        {"line breaks", QStringLiteral("a<br>b<br/><br>c<li>d</li><li>e"), QStringLiteral("a\nb\n\nc\nd\ne")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HtmlTextContent::of(c.html), c.expected);
    }
}

TEST(PastePipeline, BrokenRtfFallsThroughToHtmlThenToTheUrl)
{
    QMimeData withHtml;
    withHtml.setData(QStringLiteral("text/rtf"), fixture("broken-extra-close.rtf"));
    withHtml.setHtml(QStringLiteral("<p>from html</p>"));
    // The RTF here fails to parse, so the reading moves on to the HTML instead of giving nothing.
    EXPECT_EQ(PastePipeline::plainString(withHtml, std::nullopt), QStringLiteral("from html"));

    QMimeData withUrl;
    withUrl.setData(QStringLiteral("text/rtf"), fixture("broken-not-rtf.rtf"));
    withUrl.setUrls({QUrl(QStringLiteral("https://example.com/a%E2%80%94b"))});
    // With neither plain text nor HTML present, the URL is the last source. The dash in it stays
    // percent-encoded although the dash switch is on.
    EXPECT_EQ(PastePipeline::plainString(withUrl, everyCleanup), QStringLiteral("https://example.com/a%E2%80%94b"));
}

TEST(PastePipeline, AUrlAloneGivesItsFullStringUncleaned)
{
    QMimeData data;
    // Two URLs are given and only the first is used. Its quotes, blanks and non-breaking space
    // would each be changed by a switch or by normalizing if they were still plain characters.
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
    // Data with no formats at all ends the same way as an image: nullopt, which a caller can tell
    // from a text that is empty.
    EXPECT_EQ(PastePipeline::plainString(QMimeData(), std::nullopt), std::nullopt);
}

} // namespace
