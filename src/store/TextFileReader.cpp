#include "TextFileReader.h"

#include "CodePages.h"

#include <QStringDecoder>

#include <cstring>
#include <optional>

namespace {

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// Strict UTF-8 in one pass that gives up at the first ill-formed sequence
// (overlong forms, surrogates, code points past U+10FFFF and a sequence cut
// off at the end included). Qt's decoder would go on converting the whole
// input, which for a Windows-1251 file doubles the cost of reading it.
// A byte-order mark inside the bytes stays in the text as U+FEFF.
std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            for (int i = 0; i < 8; ++i)
                out[i] = p[i];
            out += 8;
            p += 8;
        }
        if (p == end)
            break;
        const uchar lead = *p;
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
        } else if (lead < 0xC2) {
            return std::nullopt;
        } else if (lead < 0xE0) {
            if (end - p < 2 || !isContinuation(p[1]))
                return std::nullopt;
            *out++ = char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (lead < 0xF0) {
            if (end - p < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
                return std::nullopt;
            if ((lead == 0xE0 && p[1] < 0xA0) || (lead == 0xED && p[1] >= 0xA0))
                return std::nullopt;
            *out++ = char16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else if (lead < 0xF5) {
            if (end - p < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
                return std::nullopt;
            if ((lead == 0xF0 && p[1] < 0x90) || (lead == 0xF4 && p[1] >= 0x90))
                return std::nullopt;
            const char32_t codePoint =
                ((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
            p += 4;
        } else {
            return std::nullopt;
        }
    }
    text.truncate(out - begin);
    return text;
}

std::optional<QString> decodeUtf16WithMark(const QByteArray &data)
{
    // Without ConvertInitialBom the decoder takes the byte order from the mark
    // and drops it.
    QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Every CR LF becomes LF, and then every remaining CR becomes LF; one pass
// does both, because a CR either starts a pair or stands alone.
QString normalizedLineBreaks(QString text, bool *sawCrlf)
{
    *sawCrlf = false;
    const qsizetype firstCr = text.indexOf(u'\r');
    if (firstCr < 0)
        return text;
    QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype out = firstCr;
    for (qsizetype in = firstCr; in < size; ++in) {
        if (data[in] == u'\r') {
            if (in + 1 < size && data[in + 1] == u'\n') {
                *sawCrlf = true;
                ++in;
            }
            data[out++] = u'\n';
        } else {
            data[out++] = data[in];
        }
    }
    text.truncate(out);
    return text;
}

TextFileReader::Result finish(QString text, const char *encodingName, bool lossy = false)
{
    bool sawCrlf = false;
    text = normalizedLineBreaks(std::move(text), &sawCrlf);
    // The text lives as long as the document: it keeps no unit of room per
    // byte of the multi-byte characters or the CR LF pairs it came from.
    text.squeeze();
    return {std::move(text), QString::fromLatin1(encodingName),
            sawCrlf ? QStringLiteral("CRLF") : QStringLiteral("LF"), lossy};
}

} // namespace

namespace TextFileReader {

Result decode(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF")) {
        if (auto text = decodeStrictUtf8(QByteArrayView(data).sliced(3)))
            return finish(std::move(*text), "UTF-8");
    }
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        if (auto text = decodeUtf16WithMark(data))
            return finish(std::move(*text), "UTF-16");
    }
    if (auto text = decodeStrictUtf8(data))
        return finish(std::move(*text), "UTF-8");
    if (auto text = CodePages::decode(data, CodePages::Page::windows1251))
        return finish(std::move(*text), "CP1251");
    if (auto text = CodePages::decode(data, CodePages::Page::windows1252))
        return finish(std::move(*text), "CP1252");
    // The last resort replaces each ill-formed sequence with U+FFFD.
    return finish(QString::fromUtf8(data), "UTF-8?", true);
}

} // namespace TextFileReader
