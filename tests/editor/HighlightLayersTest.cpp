/*
 * Checks the range arithmetic behind the highlights on plain lists, without a view: followEdit
 * carries ranges across an edit in place and tells which it dropped, and topmost turns stacked
 * lists into runs numbered by layer.
 */
#include "editor/HighlightLayers.h"

#include <gtest/gtest.h>

namespace {

using Painted = HighlightLayers::Run;

TEST(HighlightLayers, AnEditDropsTheRangesItTouchesAndMovesTheLaterOnes)
{
    // Ranges at 2..4, 6..8 and 10..12 of a text of 14 units.
    const QList<TextRange> ranges {{2, 2}, {6, 2}, {10, 2}};
    // `edited` is the range after the edit, so it replaced `edited.length - delta` units. For {3,
    // 1} and -4 that is five: 3..8 gives way to one unit, the first two ranges go and 10..12
    // becomes 6..8.
    const struct
    {
        const char *name;
        TextRange edited;
        qsizetype delta;
        QList<TextRange> after;
        qsizetype firstDropped;
    } edits[] = {
        {"typing before all of them", {0, 3}, 3, {{5, 2}, {9, 2}, {13, 2}}, 0},
        {"typing right before one", {6, 1}, 1, {{2, 2}, {7, 2}, {11, 2}}, 1},
        {"typing right after one", {8, 1}, 1, {{2, 2}, {6, 2}, {11, 2}}, 2},
        {"typing inside one", {7, 1}, 1, {{2, 2}, {11, 2}}, 1},
        {"deleting a unit inside one", {7, 0}, -1, {{2, 2}, {9, 2}}, 1},
        {"deleting the units between two", {4, 0}, -2, {{2, 2}, {4, 2}, {8, 2}}, 1},
        {"replacing across two", {3, 1}, -4, {{6, 2}}, 0},
        {"typing after all of them", {14, 5}, 5, {{2, 2}, {6, 2}, {10, 2}}, 3},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.name);
        QList<TextRange> moved = ranges;
        const HighlightLayers::Dropped dropped = HighlightLayers::followEdit(moved, edit.edited, edit.delta);
        EXPECT_EQ(moved, edit.after);
        EXPECT_EQ(dropped.first, edit.firstDropped);
        EXPECT_EQ(dropped.count, ranges.size() - edit.after.size());
    }
}

TEST(HighlightLayers, TheLaterLayerShowsAloneWhereLayersOverlapAndOnlyInTheVisiblePart)
{
    const QList<TextRange> marks {{1, 1}, {4, 1}, {40, 1}};
    const QList<TextRange> matches {{0, 3}, {3, 3}, {30, 3}};
    const QList<TextRange> current {{3, 3}};
    // Later lists win: match 3..6 covers the mark at 4 and is itself covered by the current match.
    // The mark at 40 is outside 0..20.
    const QList<Painted> runs = HighlightLayers::topmost({marks, matches, current}, TextRange {0, 20});
    EXPECT_EQ(runs, (QList<Painted> {{{0, 3}, 1}, {{3, 3}, 2}}));
    EXPECT_EQ(HighlightLayers::topmost({marks, matches}, TextRange {25, 20}), (QList<Painted> {{{30, 3}, 1}, {{40, 1}, 0}}));
}

} // namespace
