/*
 * Keeps one entry per run of text and running totals over the counted ones, so that an edit costs
 * work only around the runs it touches. An edit takes the old runs out of the totals and puts in
 * entries with a length but no counts; recount() later reads those runs, counts them and adds them
 * back. Lengths are therefore right at once, while the totals are whole only after recount().
 */
#include "LineStatistics.h"

#include <algorithm>
#include <utility>

namespace {

// A run whose counts are to be taken again.
constexpr qint32 pending = -1;

} // namespace

void LineStatistics::reset(QList<TextStatistics::Line> lines)
{
    invalidate();
    m_lines = std::move(lines);
    m_valid = !m_lines.isEmpty();
    // n runs are joined by n - 1 line feeds: runs of 2, 0 and 2 units make a length of 2 + 4 = 6.
    m_length = m_lines.size() - 1;
    for (const TextStatistics::Line &line : std::as_const(m_lines)) {
        m_length += line.units;
        count(line, 1);
    }
    m_firstPending = m_lines.size();
}

void LineStatistics::invalidate()
{
    *this = LineStatistics();
}

void LineStatistics::count(const TextStatistics::Line &line, int sign)
{
    m_chars += sign * line.chars;
    m_words += sign * line.words;
    m_carriageReturns += sign * line.endsWithCarriageReturn;
}

// Walks from the cursor run in either direction, so the cost grows with the distance from the last
// search. The position must lie between 0 and m_length, or the walk leaves the list.
std::pair<qsizetype, qsizetype> LineStatistics::find(qsizetype position)
{
    qsizetype line = m_cursorLine;
    qsizetype start = m_cursorStart;
    while (position < start) {
        --line;
        start -= m_lines.at(line).units + 1;
    }
    while (position > start + m_lines.at(line).units) {
        start += m_lines.at(line).units + 1;
        ++line;
    }
    m_cursorLine = line;
    m_cursorStart = start;
    return {line, start};
}

void LineStatistics::apply(qsizetype location, qsizetype removed, QStringView inserted)
{
    if (!m_valid)
        return;
    if (location < 0 || removed < 0 || location + removed > m_length) {
        invalidate();
        return;
    }
    const auto [first, firstStart] = find(location);
    const auto [last, lastStart] = find(location + removed);
    // The units kept on either side of the edit. With runs of 2, 2 and 2 units, removing 3 at
    // location 1 ends at 4, in the run starting at 3: before is 1 and after is 3 + 2 - 4 = 1.
    const qsizetype before = location - firstStart;
    const qsizetype after = lastStart + m_lines.at(last).units - (location + removed);

    QList<qsizetype> pieces;
    qsizetype pieceStart = 0;
    for (qsizetype at = inserted.indexOf(u'\n'); at >= 0; at = inserted.indexOf(u'\n', at + 1)) {
        pieces.append(at - pieceStart);
        pieceStart = at + 1;
    }
    pieces.append(inserted.size() - pieceStart);
    // With no line feed inserted there is a single piece, which takes both remainders and so joins
    // the first and last runs.
    pieces.first() += before;
    pieces.last() += after;

    for (qsizetype i = first; i <= last; ++i) {
        // A pending run was never added to the totals, so only its pending figures are taken back.
        if (m_lines.at(i).chars == pending) {
            m_pendingUnits -= m_lines.at(i).units;
            --m_pendingLines;
        } else {
            count(m_lines.at(i), -1);
        }
    }
    const qsizetype replaced = last - first + 1;
    if (pieces.size() < replaced)
        m_lines.remove(first, replaced - pieces.size());
    else if (pieces.size() > replaced)
        m_lines.insert(first, pieces.size() - replaced, TextStatistics::Line());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i) > TextStatistics::maximumLineUnits) {
            invalidate();
            return;
        }
        TextStatistics::Line &line = m_lines[first + i];
        line = TextStatistics::Line();
        line.units = static_cast<quint32>(pieces.at(i));
        line.chars = pending;
        m_pendingUnits += pieces.at(i);
        ++m_pendingLines;
    }
    m_length += inserted.size() - removed;
    // The second search left the cursor at the last touched run, which may be gone or moved; the
    // first one still starts where it did.
    m_cursorLine = first;
    m_cursorStart = firstStart;
    // Later pending runs need no record of their own, as recount() scans forward from the
    // earliest.
    if (first <= m_firstPending) {
        m_firstPending = first;
        m_firstPendingStart = firstStart;
    }
}

bool LineStatistics::recount(const std::function<QString(TextRange)> &read)
{
    if (!m_valid)
        return false;
    qsizetype start = m_firstPendingStart;
    for (qsizetype i = m_firstPending; i < m_lines.size() && m_pendingLines > 0;) {
        if (m_lines.at(i).chars != pending) {
            start += m_lines.at(i).units + 1;
            ++i;
            continue;
        }
        // A run of pending lines is read and counted at once.
        qsizetype end = i;
        qsizetype length = m_lines.at(i).units;
        while (end + 1 < m_lines.size() && m_lines.at(end + 1).chars == pending)
            length += m_lines.at(++end).units + 1;
        const QString text = read(TextRange {start, length});
        const std::optional<QList<TextStatistics::Line>> counted = TextStatistics::lines(text);
        // The counts are copied over the entries in place, so their number must match the runs
        // exactly.
        if (text.size() != length || !counted || counted->size() != end - i + 1) {
            invalidate();
            return false;
        }
        std::copy(counted->cbegin(), counted->cend(), m_lines.begin() + i);
        for (const TextStatistics::Line &line : *counted)
            count(line, 1);
        // The length read includes the end - i line feeds between the runs, which were never part
        // of the pending units.
        m_pendingUnits -= length - (end - i);
        m_pendingLines -= end - i + 1;
        start += length + 1;
        i = end + 1;
    }
    m_firstPending = m_lines.size();
    return true;
}

TextStatistics::Result LineStatistics::summary() const
{
    // A carriage return that ends the last run is no line break.
    const qsizetype joins = m_carriageReturns - (m_lines.last().endsWithCarriageReturn ? 1 : 0);
    // The running sums serve only when no run before the last ends with a carriage return;
    // otherwise the result is built from all the runs.
    if (joins > 0)
        return TextStatistics::summarize(m_lines);
    TextStatistics::Result result;
    result.stats.lines = m_lines.size();
    result.stats.words = m_words;
    result.stats.chars = m_chars + m_lines.size() - 1;
    result.minimapSamples =
        TextStatistics::samples(result.stats.lines, [this](qsizetype line) { return m_lines.at(line).chars; });
    return result;
}
