#include "LineIndex.h"

#include <algorithm>

namespace {

// Appends one past each line feed of text[from, to), plus `offset`.
void appendLineStarts(QStringView text, qsizetype from, qsizetype to, qsizetype offset, QList<qsizetype> &starts)
{
    const QStringView part = text.first(to);
    for (qsizetype p = part.indexOf(u'\n', from); p >= 0; p = part.indexOf(u'\n', p + 1))
        starts.append(p + 1 + offset);
}

} // namespace

QList<qsizetype> LineIndex::starts() const
{
    QList<qsizetype> exact = m_starts;
    for (qsizetype i = m_stepFrom; i < exact.size(); ++i)
        exact[i] += m_step;
    return exact;
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    const auto stepAt = m_starts.cbegin() + m_stepFrom;
    const auto exact = std::upper_bound(m_starts.cbegin(), stepAt, position);
    if (exact != stepAt)
        return exact - m_starts.cbegin();
    return std::upper_bound(stepAt, m_starts.cend(), position - m_step) - m_starts.cbegin();
}

void LineIndex::moveStep(qsizetype index)
{
    if (m_step != 0) {
        qsizetype *const entries = m_starts.data();
        if (index > m_stepFrom)
            std::for_each(entries + m_stepFrom, entries + index, [this](qsizetype &e) { e += m_step; });
        else
            std::for_each(entries + index, entries + m_stepFrom, [this](qsizetype &e) { e -= m_step; });
    }
    m_stepFrom = index;
}

void LineIndex::rebuild(const QString &text)
{
    m_starts.clear();
    m_starts.append(0);
    appendLineStarts(text, 0, text.size(), 0, m_starts);
    m_stepFrom = m_starts.size();
    m_step = 0;
    m_indexedLength = text.size();
}

void LineIndex::apply(Range edited, qsizetype delta, const QString &string)
{
    const qsizetype n = string.size();
    const qsizetype loc = edited.location;
    const bool inText = loc >= 0 && edited.length >= 0 && loc <= n;
    // An edited range that runs past the end (the text widget reports a text
    // it sets as one unit longer than it is) means that everything from `loc`
    // on changed: it is rescanned up to the end of the text and no further.
    if (!inText || !apply(edited, delta, QStringView(string).sliced(loc, std::min(edited.length, n - loc)), n))
        rebuild(string);
}

bool LineIndex::apply(Range edited, qsizetype delta, QStringView editedText, qsizetype newLength)
{
    const qsizetype n = newLength;
    const qsizetype loc = edited.location;
    const qsizetype removed = edited.length - delta;
    const bool consistent = loc >= 0 && edited.length >= 0 && removed >= 0 && loc <= n && loc <= m_indexedLength
        && m_indexedLength + delta == n && editedText.size() == std::min(edited.length, n - loc);
    if (!consistent)
        return false;

    // Entry 0 is never affected: it is 0 and loc is at least 0.
    const qsizetype lo = lineOf(loc);
    moveStep(lo);
    const qsizetype oldEnd = loc + removed;
    qsizetype hi = lo;
    while (hi < m_starts.size() && m_starts.at(hi) + m_step <= oldEnd)
        ++hi;

    QList<qsizetype> created;
    appendLineStarts(editedText, 0, editedText.size(), loc, created);

    // Entries are overwritten in place and the tail moves only when the
    // number of lines changed: typing within a line moves nothing.
    const qsizetype replaced = hi - lo;
    const qsizetype kept = std::min(replaced, created.size());
    if (replaced > kept)
        m_starts.remove(lo + kept, replaced - kept);
    else if (created.size() > kept)
        m_starts.insert(lo + kept, created.size() - kept, 0);
    std::copy(created.cbegin(), created.cend(), m_starts.data() + lo);
    m_stepFrom = lo + created.size();
    m_step += delta;
    m_indexedLength = n;
    return entry(m_starts.size() - 1) <= n;
}
