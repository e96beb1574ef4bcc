/*
 * Checks the arithmetic of the minimap without a widget: how samples share out into rows, how a
 * press maps to a fraction of the content, and how long bars and the viewport box come out. The
 * later figures build on the content height, which is the number of rows times the row height.
 */
#include "ui/window/MinimapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MinimapGeometry, RowsSpreadOverTheSamplesAndTheContentHeightFollowsThem)
{
    const struct
    {
        const char *name;
        qsizetype samples;
        double height;
        double rowHeight;
        qsizetype rows;
        double contentHeight;
        qsizetype indexOfRow1; // when there is such a row
    } cases[] = {
        {"every second sample", 400, 600, 3, 200, 600, 2},
        {"one bar a sample", 50, 600, 3, 50, 150, 1},
        {"no samples yet", 0, 600, 3, 1, 3, 0},
        {"a strip too short for a row", 50, 2, 3, 1, 3, 0},
        {"no row height", 50, 600, 0, 1, 0, 0},
        {"a negative row height", 50, 600, -3, 1, 0, 0},
        {"an endless strip", 50, std::numeric_limits<double>::infinity(), 3, 1, 3, 0},
        {"a strip of no number", 50, std::nan(""), 3, 1, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In the first case 600 / 3 gives 200 rows for 400 samples, so row 1 shows sample 1 * 400
        // / 200 = 2. Fifty samples need only 50 of those rows and end at 150. Unusable sizes still
        // give one row.
        const MinimapGeometry geometry(c.samples, c.height, c.rowHeight);
        EXPECT_EQ(geometry.rows(), c.rows);
        EXPECT_DOUBLE_EQ(geometry.contentHeight(), c.contentHeight);
        if (c.rows > 1) {
            EXPECT_EQ(geometry.sampleIndex(1), c.indexOfRow1);
            EXPECT_LT(geometry.sampleIndex(geometry.rows() - 1), c.samples);
        }
    }
}

TEST(MinimapGeometry, APressScrollsToItsFractionOfTheContent)
{
    // The content is 50 * 3 = 150 tall, so a press at 75 is half; presses below or above it are
    // held to 1 and 0.
    const MinimapGeometry fifty(50, 600, 3);
    const struct
    {
        double y;
        double fraction;
    } cases[] = {{75, 0.5}, {0, 0}, {150, 1}, {300, 1}, {-40, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(fifty.fractionAt(c.y), c.fraction) << c.y;

    EXPECT_DOUBLE_EQ(MinimapGeometry(50, 600, 0).fractionAt(0.5), 0.5) << "the divisor is at least 1";
    EXPECT_DOUBLE_EQ(MinimapGeometry(50, 600, 3).fractionAt(std::nan("")), 0);
}

TEST(MinimapGeometry, BarsShorterThanHalfAPointAreNotDrawnAndTheBoxIsNeverShort)
{
    // A full bar in a strip 52 wide is 38 long, so a sample of 0.01 gives 0.38.
    EXPECT_NEAR(MinimapGeometry::barWidth(0.01f, 52), 0.38, 1e-6);
    EXPECT_LT(MinimapGeometry::barWidth(0.01f, 52), MinimapGeometry::minimumBarWidth);
    EXPECT_GE(MinimapGeometry::barWidth(0.02f, 52), MinimapGeometry::minimumBarWidth);
    EXPECT_DOUBLE_EQ(MinimapGeometry::barWidth(1, 52), 38);

    // One row of 3 stands even without samples: the top is 0.5 * 3 = 1.5, and the height 0.001 * 3
    // is raised to 18.
    const MinimapGeometry empty(0, 600, 3);
    EXPECT_DOUBLE_EQ(empty.boxTop(0.5), 1.5);
    EXPECT_DOUBLE_EQ(empty.boxHeight(0.001), 18);
    EXPECT_DOUBLE_EQ(MinimapGeometry(400, 600, 3).boxHeight(0.25), 150);
}

} // namespace
