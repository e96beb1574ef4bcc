/*
 * Both functions work on plain ranges and keep no state. The drawing side sweeps over the starts
 * and ends of the ranges, counting per layer what covers the current position, and cuts a new run
 * wherever the topmost layer changes. The editing side finds the touched ranges by binary search,
 * so its list must be sorted and free of overlaps.
 */
#include "HighlightLayers.h"

#include <algorithm>

namespace HighlightLayers {

QList<Run> topmost(const QList<std::span<const TextRange>> &layers, TextRange visible)
{
    struct Edge
    {
        qsizetype at;
        int layer;
        int step; // +1 where a range starts, -1 where it ends
    };
    QList<Edge> edges;
    for (int layer = 0; layer < layers.size(); ++layer) {
        const std::span<const TextRange> ranges = layers.at(layer);
        // Ends grow along with starts in a sorted layer without overlaps, which is what permits
        // the binary search. Ranges are taken whole, so a run may reach beyond the visible part.
        auto it = std::partition_point(ranges.begin(), ranges.end(),
                                       [&](const TextRange &r) { return r.end() < visible.location; });
        for (; it != ranges.end() && it->location <= visible.end(); ++it) {
            if (it->length <= 0)
                continue;
            edges.append({it->location, layer, +1});
            edges.append({it->end(), layer, -1});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });

    QList<Run> runs;
    QList<int> covering(layers.size(), 0);
    for (qsizetype i = 0; i < edges.size();) {
        const qsizetype at = edges.at(i).at;
        // All edges at one position are applied before the cover is read, so their order after the
        // sort does not matter.
        for (; i < edges.size() && edges.at(i).at == at; ++i)
            covering[edges.at(i).layer] += edges.at(i).step;
        if (i == edges.size())
            break;
        const auto top = std::find_if(covering.crbegin(), covering.crend(), [](int n) { return n > 0; });
        if (top == covering.crend())
            continue;
        const int layer = int(covering.crend() - top) - 1;
        const qsizetype next = edges.at(i).at;
        // An edge hidden under a later layer must not split a run: layer 1 over 0 to 6 stays one
        // run although layer 0 starts at 2 and ends at 4.
        if (!runs.isEmpty() && runs.last().layer == layer && runs.last().range.end() == at)
            runs.last().range.length = next - runs.last().range.location;
        else
            runs.append({{at, next - at}, layer});
    }
    return runs;
}

Dropped followEdit(QList<TextRange> &ranges, TextRange edited, qsizetype delta)
{
    const qsizetype from = edited.location;
    // Three units replacing one at 5 give edited {5, 3} and delta 2, so the replaced part ended at
    // 5 + 3 - 2 = 6.
    const qsizetype to = from + edited.length - delta; // the end of what the edit replaced
    // A range survives when it ends by the edit's start or starts at or after
    // the end of what it replaced: an insertion at a range's edge keeps it.
    const auto first = std::partition_point(ranges.begin(), ranges.end(),
                                            [&](const TextRange &r) { return r.end() <= from; });
    const auto last = std::partition_point(first, ranges.end(), [&](const TextRange &r) { return r.location < to; });
    for (auto it = last; it != ranges.end(); ++it)
        it->location += delta;
    const Dropped dropped {first - ranges.begin(), last - first};
    ranges.remove(dropped.first, dropped.count);
    return dropped;
}

} // namespace HighlightLayers
