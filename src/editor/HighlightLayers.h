#pragma once

#include "app/TextRange.h"

#include <QList>

#include <span>

// The backgrounds the text view paints for invisible characters and find
// matches, worked out on plain ranges: which one shows where several overlap,
// and where they go when the text is edited.
namespace HighlightLayers {

// A run of the text and the layer whose colour it shows.
struct Run
{
    TextRange range;
    int layer = 0;
    friend bool operator==(const Run &, const Run &) = default;
};

// The parts of `layers` (in painting order, each sorted and without overlaps
// of its own) that reach into `visible`, cut so that no two runs overlap:
// where several layers cover a character, the later one shows alone.
QList<Run> topmost(const QList<std::span<const TextRange>> &layers, TextRange visible);

// The ranges an edit removed: `count` of them from index `first` on.
struct Dropped
{
    qsizetype first = 0;
    qsizetype count = 0;
};

// Follows an edit that left `edited` in the new text and changed its length
// by `delta` (so it replaced `edited.length - delta` units): the sorted
// `ranges` it touched go, the later ones move with the text.
Dropped followEdit(QList<TextRange> &ranges, TextRange edited, qsizetype delta);

} // namespace HighlightLayers
