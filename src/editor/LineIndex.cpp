#include "LineIndex.h"

#include <algorithm>

namespace {

// Appends one past each line feed of text[from, to).
void appendLineStarts(QStringView text, qsizetype from, qsizetype to, QList<qsizetype> &starts)
{
    const QStringView part = text.first(to);
    for (qsizetype p = part.indexOf(u'\n', from); p >= 0; p = part.indexOf(u'\n', p + 1))
        starts.append(p + 1);
}

} // namespace

void LineIndex::rebuild(const QString &text)
{
    starts.clear();
    starts.append(0);
    appendLineStarts(text, 0, text.size(), starts);
    indexedLength = text.size();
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
    const bool consistent = loc >= 0 && edited.length >= 0 && removed >= 0 && loc <= n && loc <= indexedLength
        && indexedLength + delta == n && editedText.size() == std::min(edited.length, n - loc);
    if (!consistent)
        return false;

    const qsizetype oldEnd = loc + removed;
    const auto lo = std::upper_bound(starts.cbegin(), starts.cend(), loc) - starts.cbegin();
    qsizetype hi = lo;
    while (hi < starts.size() && starts.at(hi) <= oldEnd)
        ++hi;

    QList<qsizetype> created;
    appendLineStarts(editedText, 0, editedText.size(), created);
    for (qsizetype &start : created)
        start += loc;

    // Entries are overwritten in place and the tail moves only when the
    // number of lines changed: typing within a line moves nothing.
    const qsizetype replaced = hi - lo;
    const qsizetype kept = std::min(replaced, created.size());
    if (replaced > kept)
        starts.remove(lo + kept, replaced - kept);
    else if (created.size() > kept)
        starts.insert(lo + kept, created.size() - kept, 0);
    qsizetype *const entries = starts.data();
    std::copy(created.cbegin(), created.cend(), entries + lo);
    if (delta != 0)
        std::for_each(entries + lo + created.size(), entries + starts.size(), [delta](qsizetype &e) { e += delta; });
    indexedLength = n;
    return starts.constLast() <= n;
}
