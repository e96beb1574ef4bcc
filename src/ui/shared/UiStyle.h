#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// The measures the views share: fonts given in points as they read on a
// 96-dpi screen, and the label colours of secondary and tertiary texts.
namespace UiStyle {

enum class Design { standard, monospaced };

// The system font (or the system's monospaced font) at `points`.
QFont font(qreal points, QFont::Weight weight = QFont::Normal, Design design = Design::standard);

// Labels of lesser rank: the palette's text colour, faded.
QColor secondaryLabel(const QPalette &palette);
QColor tertiaryLabel(const QPalette &palette);

enum class Rank { secondary, tertiary };

// Draws the texts of `label` in the colour of `rank`, now and after every
// change of the appearance.
void setRank(QWidget &label, Rank rank);

} // namespace UiStyle
