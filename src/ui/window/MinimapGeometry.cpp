#include "MinimapGeometry.h"

#include <algorithm>
#include <cmath>

MinimapGeometry::MinimapGeometry(qsizetype samples, double height, double rowHeight)
    : m_samples(samples)
    , m_rowHeight(std::isfinite(rowHeight) && rowHeight > 0 ? rowHeight : 0)
{
    // Without a usable row height everything is drawn at the top; a height
    // that is not finite fits no row. One row is kept either way, so that
    // nothing divides by zero.
    double fitting = 0;
    if (m_rowHeight > 0 && std::isfinite(height) && height > 0)
        fitting = std::floor(height / m_rowHeight);
    m_rows = std::max<qsizetype>(qsizetype(std::min(double(samples), fitting)), 1);
}

qsizetype MinimapGeometry::sampleIndex(qsizetype row) const
{
    const double step = double(m_samples) / double(m_rows);
    return std::min(m_samples - 1, qsizetype(step * double(row)));
}

double MinimapGeometry::barWidth(float sample, double width)
{
    return (width - 2 * barInset) * double(sample);
}

double MinimapGeometry::fractionAt(double y) const
{
    const double fraction = y / std::max(contentHeight(), 1.0);
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

double MinimapGeometry::boxHeight(double viewportFraction) const
{
    return std::max(contentHeight() * viewportFraction, minimumBoxHeight);
}
