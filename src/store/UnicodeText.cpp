#include "UnicodeText.h"

#include <QHashFunctions>
#include <QTextBoundaryFinder>

#include <optional>

namespace {

template<typename Predicate>
QString trimmed(QStringView text, Predicate isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// The position after the `count`th grapheme cluster, if there are that many.
std::optional<qsizetype> nthBoundary(QStringView text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        end = finder.toNextBoundary();
        if (end < 0)
            return std::nullopt;
    }
    return end;
}

} // namespace

namespace UnicodeText {

QString graphemePrefix(const QString &text, qsizetype count)
{
    // Every cluster takes at least one UTF-16 unit.
    if (text.size() <= count)
        return text;
    // The boundary finder analyses all the text it is given; a window is
    // enough when the boundary found lies inside it, because a boundary
    // depends only on what precedes it and the character after it. That
    // character must lie whole in the window: the first half of a surrogate
    // pair alone would read as a break where a modifier follows. A window
    // too short for characters of several units each is doubled, so the
    // cost follows the prefix and never the whole text.
    for (qsizetype window = count + count / 2 + 8; window < text.size(); window *= 2) {
        if (const std::optional<qsizetype> end = nthBoundary(QStringView(text).first(window), count);
            end && *end + 1 < window)
            return text.left(*end);
    }
    const std::optional<qsizetype> end = nthBoundary(text, count);
    return end ? text.left(*end) : text;
}

bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

size_t canonicalHash(const QString &text, size_t seed)
{
    return qHash(text.normalized(QString::NormalizationForm_C), seed);
}

bool isWhitespace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhitespaceOrNewline(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return isWhitespace(c);
    }
}

qint64 utf8Size(QStringView text, qint64 enough)
{
    qint64 size = 0;
    for (qsizetype i = 0; i < text.size() && size < enough; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            size += 4;
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            size += 1;
        } else {
            size += 3;
        }
    }
    return size;
}

QString trimmedWhitespace(QStringView text)
{
    return trimmed(text, isWhitespace);
}

QString trimmedWhitespaceAndNewlines(QStringView text)
{
    return trimmed(text, isWhitespaceOrNewline);
}

} // namespace UnicodeText
