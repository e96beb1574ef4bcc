#include "TextStatistics.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <array>
#include <memory>

namespace {

char32_t firstScalar(const QString &text, qsizetype at)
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

// The classes of every BMP code unit, looked up once: asking ICU for the
// properties costs more than the whole rest of the pass.
const std::array<quint8, 0x10000> &unitClasses()
{
    static const std::array<quint8, 0x10000> table = [] {
        std::array<quint8, 0x10000> classes {};
        for (UChar32 c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(static_cast<char32_t>(c)))
                continue;
            const int property = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
            quint8 bits = 0;
            if (property == U_GCB_OTHER || property == U_GCB_CONTROL || property == U_GCB_LF)
                bits |= standsAlone;
            if (property == U_GCB_EXTEND || property == U_GCB_ZWJ || property == U_GCB_SPACING_MARK)
                bits |= attaches;
            if (u_isUWhiteSpace(c))
                bits |= whiteSpace;
            classes[static_cast<size_t>(c)] = bits;
        }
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
    explicit ClusterWalker(const QString &text)
        : m_text(text)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            m_iterator.reset();
        if (m_iterator) {
            m_utext = utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text.utf16()), text.size(),
                                       &status);
            m_iterator->setText(m_utext, status);
        }
    }
    ~ClusterWalker() { utext_close(m_utext); }
    ClusterWalker(const ClusterWalker &) = delete;
    ClusterWalker &operator=(const ClusterWalker &) = delete;

    // The end of the cluster that begins at `start`.
    qsizetype end(qsizetype start)
    {
        const qsizetype size = m_text.size();
        // Most characters are clusters of their own; the break iterator,
        // tens of times slower, is asked only where the properties of two
        // neighbouring units leave it open.
        const auto &classes = unitClasses();
        if (classes[m_text.at(start).unicode()] & standsAlone) {
            if (start + 1 == size)
                return size;
            const char16_t next = m_text.at(start + 1).unicode();
            if (!QChar::isSurrogate(next) && !(classes[next] & attaches))
                return start + 1;
        }
        if (!m_iterator)
            return start + 1;
        const int32_t boundary = m_iterator->following(static_cast<int32_t>(start));
        return boundary == icu::BreakIterator::DONE ? size : boundary;
    }

private:
    const QString &m_text;
    std::unique_ptr<icu::BreakIterator> m_iterator;
    UText *m_utext = nullptr;
};

} // namespace

namespace TextStatistics {

std::optional<Result> compute(const QString &text, const std::function<bool()> &isCancelled)
{
    TextStats stats;
    QList<qsizetype> lineLengths;
    qsizetype lineLength = 0;
    bool inWord = false;

    ClusterWalker walker(text);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype end = walker.end(at);
        ++stats.chars;
        if (stats.chars % cancellationInterval == 0 && isCancelled && isCancelled())
            return std::nullopt;
        if (end - at == 1 && text.at(at) == u'\n') {
            ++stats.lines;
            lineLengths.append(lineLength);
            lineLength = 0;
        } else {
            ++lineLength;
        }
        if (isSeparator(firstScalar(text, at))) {
            inWord = false;
        } else if (!inWord) {
            ++stats.words;
            inWord = true;
        }
        at = end;
    }
    lineLengths.append(lineLength);

    Result result;
    result.stats = stats;
    const qsizetype n = std::min<qsizetype>(stats.lines, maximumSamples);
    result.minimapSamples.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype length = lineLengths.at(i * stats.lines / n);
        result.minimapSamples.append(
            std::min(static_cast<float>(length) / static_cast<float>(sampleFullLength), 1.0f));
    }
    return result;
}

} // namespace TextStatistics
