#include "TextStatistics.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/ucpmap.h>
#include <unicode/uset.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

char32_t firstScalar(QStringView text, qsizetype at)
{
    const char16_t unit = text.at(at).unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(at + 1).unicode());
    return unit;
}

enum UnitClass : quint8 {
    // The unit is a cluster of its own unless the next unit attaches to it.
    standsAlone = 1,
    // The unit joins the cluster before it.
    attaches = 2,
    whiteSpace = 4,
};

// Sets `bit` in the classes of the BMP units from `start` to `end`.
void mark(std::array<quint8, 0x10000> &classes, UChar32 start, UChar32 end, quint8 bit)
{
    for (UChar32 c = start; c <= std::min<UChar32>(end, 0xFFFF); ++c)
        classes[static_cast<size_t>(c)] |= bit;
}

// The classes of every BMP code unit, looked up once: asking ICU for the
// properties costs more than the whole rest of the pass. The table is filled
// from ICU's ranges of equal values, not code point by code point, which
// would cost as much as a pass over megabytes of text in every process.
const std::array<quint8, 0x10000> &unitClasses()
{
    static const std::array<quint8, 0x10000> table = [] {
        std::array<quint8, 0x10000> classes {};
        UErrorCode status = U_ZERO_ERROR;
        const UCPMap *breaks = u_getIntPropertyMap(UCHAR_GRAPHEME_CLUSTER_BREAK, &status);
        uint32_t property = 0;
        for (UChar32 start = 0, end = 0; U_SUCCESS(status) && start < 0x10000; start = end + 1) {
            end = ucpmap_getRange(breaks, start, UCPMAP_RANGE_NORMAL, 0, nullptr, nullptr, &property);
            if (end < 0)
                break;
            if (property == U_GCB_OTHER || property == U_GCB_CONTROL || property == U_GCB_LF)
                mark(classes, start, end, standsAlone);
            if (property == U_GCB_EXTEND || property == U_GCB_ZWJ || property == U_GCB_SPACING_MARK)
                mark(classes, start, end, attaches);
        }
        const USet *blanks = u_getBinaryPropertySet(UCHAR_WHITE_SPACE, &status);
        for (int32_t i = 0; U_SUCCESS(status) && i < uset_getRangeCount(blanks); ++i) {
            UChar32 start = 0;
            UChar32 end = 0;
            uset_getItem(blanks, i, &start, &end, nullptr, 0, &status);
            mark(classes, start, end, whiteSpace);
        }
        // A lone surrogate is never taken from the table.
        for (char32_t c = 0xD800; c <= 0xDFFF; ++c)
            classes[c] = 0;
        return classes;
    }();
    return table;
}

bool isSeparator(char32_t first)
{
    if (first < 0x10000)
        return unitClasses()[first] & whiteSpace;
    return u_isUWhiteSpace(static_cast<UChar32>(first));
}

class ClusterWalker
{
public:
    explicit ClusterWalker(QStringView text)
        : m_text(text)
    {
    }
    ~ClusterWalker() { utext_close(m_utext); }
    ClusterWalker(const ClusterWalker &) = delete;
    ClusterWalker &operator=(const ClusterWalker &) = delete;

    // The end of the cluster that begins at `start`, from the break
    // iterator: tens of times slower than the unit classes, so asked only
    // where the classes of two neighbouring units leave it open. The
    // iterator is made at the first question: most short runs never ask.
    qsizetype end(qsizetype start)
    {
        if (!m_iterator && !m_failed)
            open();
        if (!m_iterator)
            return start + 1;
        const int32_t boundary = m_iterator->following(static_cast<int32_t>(start));
        return boundary == icu::BreakIterator::DONE ? m_text.size() : boundary;
    }

private:
    void open()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            m_iterator.reset();
            m_failed = true;
            return;
        }
        m_utext = utext_openUChars(nullptr, reinterpret_cast<const UChar *>(m_text.utf16()), m_text.size(), &status);
        m_iterator->setText(m_utext, status);
    }

    QStringView m_text;
    std::unique_ptr<icu::BreakIterator> m_iterator;
    UText *m_utext = nullptr;
    bool m_failed = false;
};

} // namespace

namespace TextStatistics {

std::optional<QList<Line>> lines(QStringView text, const std::function<bool()> &isCancelled)
{
    QList<Line> result;
    Line line;
    qsizetype lineStart = 0;
    qint64 chars = 0;
    bool inWord = false;

    ClusterWalker walker(text);
    const auto &classes = unitClasses();
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype at = 0;
    const auto finishLine = [&](qsizetype end) {
        line.units = static_cast<quint32>(std::min(end - lineStart, maximumLineUnits));
        line.endsWithCarriageReturn = end > lineStart && units[end - 1] == u'\r';
        result.append(line);
    };
    while (at < size) {
        const char16_t unit = units[at];
        ++chars;
        if (chars % cancellationInterval == 0 && isCancelled && isCancelled())
            return std::nullopt;
        if (unit == u'\n') {
            finishLine(at);
            line = Line();
            lineStart = ++at;
            inWord = false;
            continue;
        }
        const quint8 unitClass = classes[unit];
        // Most characters are clusters of their own; a carriage return
        // joins only the line feed that ends its run.
        qsizetype end = at + 1;
        if (unit != u'\r'
            && (!(unitClass & standsAlone)
                || (end < size && (QChar::isSurrogate(units[end]) || (classes[units[end]] & attaches)))))
            end = walker.end(at);
        ++line.chars;
        const bool separator =
            QChar::isHighSurrogate(unit) ? isSeparator(firstScalar(text, at)) : (unitClass & whiteSpace) != 0;
        if (separator) {
            inWord = false;
        } else if (!inWord) {
            ++line.words;
            inWord = true;
        }
        at = end;
    }
    finishLine(size);
    return result;
}

Result summarize(const QList<Line> &lines)
{
    // A carriage return before a line feed is one character with it, and no
    // line ends there.
    qsizetype joins = 0;
    TextStats stats;
    stats.chars = lines.size() - 1;
    stats.words = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        stats.chars += line.chars;
        stats.words += line.words;
        if (line.endsWithCarriageReturn && i + 1 < lines.size())
            ++joins;
    }
    stats.chars -= joins;
    stats.lines = lines.size() - joins;

    QList<qint64> joinedLengths;
    if (joins > 0) {
        joinedLengths.reserve(stats.lines);
        qint64 length = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            length += lines.at(i).chars;
            if (!lines.at(i).endsWithCarriageReturn || i + 1 == lines.size()) {
                joinedLengths.append(length);
                length = 0;
            }
        }
    }
    Result result;
    result.stats = stats;
    result.minimapSamples = samples(stats.lines, [&](qsizetype line) {
        return joins > 0 ? joinedLengths.at(line) : qint64(lines.at(line).chars);
    });
    return result;
}

QList<float> samples(qint64 lineCount, const std::function<qint64(qsizetype)> &lineLength)
{
    QList<float> result;
    const qsizetype n = std::min<qsizetype>(lineCount, maximumSamples);
    result.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        result.append(std::min(static_cast<float>(lineLength(i * lineCount / n)) / static_cast<float>(sampleFullLength),
                               1.0f));
    }
    return result;
}

std::optional<Result> compute(QStringView text, const std::function<bool()> &isCancelled)
{
    const std::optional<QList<Line>> counted = lines(text, isCancelled);
    if (!counted)
        return std::nullopt;
    return summarize(*counted);
}

} // namespace TextStatistics
