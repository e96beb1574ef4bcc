#pragma once

#include <QFont>

class QWidget;

// View measures are given in points, which are logical pixels here. Qt's font
// point sizes assume 72 points per logical inch of the screen instead, so a
// font of N points is sized N × 72 ÷ the screen's logical dpi: text then has
// the size it has beside the other measures on a 96-dpi screen.
namespace Points {

QFont font(QFont base, qreal points, const QWidget &widget);

// The system's monospaced font at `points`.
QFont monospaced(qreal points, const QWidget &widget);

} // namespace Points
