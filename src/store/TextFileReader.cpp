#include "TextFileReader.h"

#include <QStringDecoder>

#include <array>
#include <cstring>
#include <optional>

namespace {

// The published code pages for 0x80..0xFF; 0 marks a byte the code page
// leaves undefined, which makes that decoding step fail.
constexpr std::array<char16_t, 128> windows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr std::array<char16_t, 128> windows1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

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

std::optional<QString> decodeCodePage(const QByteArray &data, const std::array<char16_t, 128> &table)
{
    QString text(data.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : data) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            *out++ = value;
            continue;
        }
        const char16_t mapped = table[value - 0x80];
        if (mapped == 0)
            return std::nullopt;
        *out++ = mapped;
    }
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
    if (auto text = decodeCodePage(data, windows1251))
        return finish(std::move(*text), "CP1251");
    if (auto text = decodeCodePage(data, windows1252))
        return finish(std::move(*text), "CP1252");
    // The last resort replaces each ill-formed sequence with U+FFFD.
    return finish(QString::fromUtf8(data), "UTF-8?", true);
}

} // namespace TextFileReader
