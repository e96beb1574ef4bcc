#include "HiddenBreaks.h"

#include <algorithm>

namespace {

// The index of the first break whose logical position (its document position
// less the breaks before it) is not below `logical` (or above it, when
// `after`). Logical positions of breaks never decrease, so this is a binary
// search over the indices.
qsizetype firstBreakFrom(const QList<qsizetype> &positions, qsizetype logical, bool after)
{
    qsizetype lo = 0;
    qsizetype hi = positions.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        const qsizetype at = positions.at(mid) - mid;
        if (at < logical || (after && at == logical))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

qsizetype HiddenBreaks::countIn(qsizetype from, qsizetype to) const
{
    const auto first = std::lower_bound(m_positions.cbegin(), m_positions.cend(), from);
    return std::lower_bound(first, m_positions.cend(), to) - first;
}

qsizetype HiddenBreaks::toLogical(qsizetype documentPosition) const
{
    return documentPosition - countIn(0, documentPosition);
}

qsizetype HiddenBreaks::toDocument(qsizetype logical) const
{
    return logical + firstBreakFrom(m_positions, logical, false);
}

qsizetype HiddenBreaks::toDocumentAfter(qsizetype logical) const
{
    return logical + firstBreakFrom(m_positions, logical, true);
}

qsizetype HiddenBreaks::apply(qsizetype position, qsizetype removed, qsizetype added, qsizetype from,
                              qsizetype to, const QList<qsizetype> &found)
{
    const auto removedBegin = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    const auto removedEnd = std::lower_bound(removedBegin, m_positions.end(), position + removed);
    const qsizetype dropped = removedEnd - removedBegin;
    const qsizetype delta = added - removed;
    std::for_each(removedEnd, m_positions.end(), [delta](qsizetype &p) { p += delta; });
    m_positions.erase(removedBegin, removedEnd);

    const auto begin = std::lower_bound(m_positions.begin(), m_positions.end(), from);
    const auto end = std::upper_bound(begin, m_positions.end(), to);
    const qsizetype at = begin - m_positions.begin();
    m_positions.erase(begin, end);
    m_positions.insert(at, found.size(), 0);
    std::copy(found.cbegin(), found.cend(), m_positions.begin() + at);
    return dropped;
}
