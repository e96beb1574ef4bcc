#pragma once

#include <QtGlobal>

// Where the minimap draws its bars and what a press at a height scrolls to,
// for `samples` line-length samples in a strip `height` points tall with a
// row every `rowHeight` points. Everything is laid out against the content
// height (the rows times the row height), not the strip's: a short document
// fills only the top of the strip.
class MinimapGeometry
{
public:
    static constexpr double barInset = 7;  // bars start this far from the left edge
    static constexpr double minimumBarWidth = 0.5;
    static constexpr double minimumBoxHeight = 18;

    MinimapGeometry(qsizetype samples, double height, double rowHeight);

    qsizetype rows() const { return m_rows; }
    double rowHeight() const { return m_rowHeight; }
    double contentHeight() const { return m_rowHeight * double(m_rows); }

    // The sample shown in `row`: rows spread evenly over the samples.
    qsizetype sampleIndex(qsizetype row) const;
    // The length of the bar for `sample` (0...1) in a strip `width` wide;
    // below minimumBarWidth nothing is drawn.
    static double barWidth(float sample, double width);
    // The document fraction a press at `y` scrolls to, in 0...1.
    double fractionAt(double y) const;
    // The top and the height of the viewport box.
    double boxTop(double viewportStart) const { return contentHeight() * viewportStart; }
    double boxHeight(double viewportFraction) const;

private:
    qsizetype m_samples;
    double m_rowHeight;
    qsizetype m_rows;
};
