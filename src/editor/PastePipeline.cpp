#include "PastePipeline.h"

#include "HtmlReader.h"
#include "HtmlTextContent.h"
#include "RtfReader.h"

#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <unicode/uchar.h>

namespace {

constexpr char16_t zeroWidthJoiner = u'\u200D';

// Within U+2002..U+202F, by offset from U+2002: the en, em, four-per-em,
// figure, thin and narrow no-break spaces become a space; the zero-width
// space, non-joiner and joiner are dropped.
constexpr char16_t maskedBlockStart = u'\u2002';
constexpr char16_t maskedBlockEnd = u'\u202F';
constexpr quint64 becomesSpaceMask = 0x2000000000ABULL;
constexpr quint64 droppedMask = 0xE00ULL;

bool isEmojiCharacter(QStringView cluster)
{
    for (const char32_t scalar : cluster.toUcs4()) {
        if (scalar >= 0x1F300 || scalar == 0xFE0F || u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION))
            return true;
    }
    return false;
}

// Writes `segment` at `out` with its line breaks made LF and its invisible
// characters dropped or made spaces; no unit becomes more than one. A CR LF
// pair never straddles two segments: it is one grapheme cluster.
char16_t *writeCleaned(char16_t *out, QStringView segment, bool keepJoiners)
{
    const qsizetype size = segment.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = segment[i].unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < size && segment[i + 1] == u'\n')
                ++i;
            *out++ = u'\n';
            continue;
        case u'\u2028':
        case u'\u2029':
            *out++ = u'\n';
            continue;
        case u'\u00A0':
            *out++ = u' ';
            continue;
        case u'\u00AD':
        case u'\uFEFF':
            continue;
        default:
            break;
        }
        if (c >= maskedBlockStart && c <= maskedBlockEnd) {
            const quint64 bit = quint64(1) << (c - maskedBlockStart);
            if (becomesSpaceMask & bit) {
                *out++ = u' ';
                continue;
            }
            if ((droppedMask & bit) && !(c == zeroWidthJoiner && keepJoiners))
                continue;
        }
        *out++ = c;
    }
    return out;
}

QString cleanedCharacters(const QString &text)
{
    QString cleaned(text.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(cleaned.data());
    char16_t *out = begin;
    // Whether a character is an emoji decides only the fate of its joiners,
    // so a text without any needs no walk by characters.
    if (!text.contains(QChar(zeroWidthJoiner))) {
        out = writeCleaned(out, text, false);
    } else {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
            const QStringView cluster = QStringView(text).sliced(start, end - start);
            out = writeCleaned(out, cluster, cluster.contains(QChar(zeroWidthJoiner)) && isEmojiCharacter(cluster));
            start = end;
        }
    }
    cleaned.truncate(out - begin);
    return cleaned;
}

void straightenQuotes(QString &text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\u201C':
        case u'\u201D':
        case u'\u00AB':
        case u'\u00BB':
        case u'\u201E':
            c = u'"';
            break;
        case u'\u2018':
        case u'\u2019':
        case u'\u201A':
            c = u'\'';
            break;
        default:
            break;
        }
    }
}

void plainDashes(QString &text)
{
    for (QChar &c : text) {
        if (c == u'\u2014' || c == u'\u2013')
            c = u'-';
    }
}

// Drops every run of spaces and tabs that a line feed follows; a run at the
// very end stays.
void trimTrailingBlanks(QString &text)
{
    QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype out = 0;
    qsizetype runStart = -1;
    for (qsizetype in = 0; in < size; ++in) {
        const QChar c = data[in];
        if (c == u' ' || c == u'\t') {
            if (runStart < 0)
                runStart = out;
        } else {
            if (c == u'\n' && runStart >= 0)
                out = runStart;
            runStart = -1;
        }
        data[out++] = c;
    }
    text.truncate(out);
}

// Every run of three or more line feeds becomes two.
void collapseBlankRuns(QString &text)
{
    QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype out = 0;
    qsizetype run = 0;
    for (qsizetype in = 0; in < size; ++in) {
        run = data[in] == u'\n' ? run + 1 : 0;
        if (run <= 2)
            data[out++] = data[in];
    }
    text.truncate(out);
}

// How a source's HTML becomes text: the toolkit's reading for a paste, the
// one-pass text content for a drag that only asks whether text would come,
// so that hovering never waits on the toolkit's reader.
enum class HtmlReading { toolkit, textContent };

std::optional<QString> richSourceText(const QMimeData &data, HtmlReading reading)
{
    for (const QString &format : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}) {
        if (!data.hasFormat(format))
            continue;
        if (std::optional<QString> text = RtfReader::plainText(data.data(format)); text && !text->isEmpty())
            return text;
    }
    if (data.hasHtml()) {
        const QString html = data.html();
        if (QString text = reading == HtmlReading::toolkit ? HtmlReader::shared().plainText(html)
                                                            : HtmlTextContent::of(html);
            !text.isEmpty())
            return text;
    }
    return std::nullopt;
}

struct SourceText
{
    QString text;
    // A URL's full string, which is taken as it is, never cleaned.
    bool isAddress = false;
};

// The text of the first source that yields one, before any clean-up.
std::optional<SourceText> sourceText(const QMimeData &data, HtmlReading reading = HtmlReading::toolkit)
{
    // hasText() would also hold for a lone URL, which must not be cleaned.
    if (data.hasFormat(QStringLiteral("text/plain")) || data.hasFormat(QStringLiteral("text/plain;charset=utf-8"))) {
        if (QString text = data.text(); !text.isEmpty())
            return SourceText {std::move(text)};
    }
    if (std::optional<QString> text = richSourceText(data, reading))
        return SourceText {std::move(*text)};
    for (const QUrl &url : data.urls()) {
        if (QString address = url.toString(QUrl::FullyEncoded); !address.isEmpty())
            return SourceText {std::move(address), true};
    }
    return std::nullopt;
}

} // namespace

namespace PastePipeline {

QString normalize(const QString &text, const std::optional<Cleanup> &cleanup)
{
    QString out = cleanedCharacters(text);
    if (!cleanup)
        return out;
    if (cleanup->quotes)
        straightenQuotes(out);
    if (cleanup->dashes)
        plainDashes(out);
    if (cleanup->trimTrailing)
        trimTrailingBlanks(out);
    if (cleanup->collapseBlank)
        collapseBlankRuns(out);
    return out;
}

bool yieldsText(const QMimeData &data)
{
    return sourceText(data, HtmlReading::textContent).has_value();
}

std::optional<QString> plainString(const QMimeData &data, const std::optional<Cleanup> &cleanup)
{
    const std::optional<SourceText> source = sourceText(data);
    if (!source)
        return std::nullopt;
    return source->isAddress ? source->text : normalize(source->text, cleanup);
}

} // namespace PastePipeline
