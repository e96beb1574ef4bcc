/*
 * Turns a size in logical pixels into Qt's font points: at 96 dpi, 16 becomes 16 × 72 / 96 = 12.
 */
#include "Points.h"

#include <QFontDatabase>
#include <QWidget>

namespace Points {

QFont font(QFont base, qreal points, const QWidget &widget)
{
    base.setPointSizeF(points * 72.0 / widget.logicalDpiY());
    return base;
}

QFont monospaced(qreal points, const QWidget &widget)
{
    return font(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, widget);
}

} // namespace Points
