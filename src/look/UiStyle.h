#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The measures the views share: fonts given in points as they read on a
// 96-dpi screen, and the label colours of secondary and tertiary texts.
namespace UiStyle {

enum class Design { standard, monospaced };

// The system font (or the system's monospaced font) at `points`.
QFont font(qreal points, QFont::Weight weight = QFont::Normal, Design design = Design::standard);

// Labels of lesser rank: the palette's text colour, faded.
QColor secondaryLabel(const QPalette &palette);
QColor tertiaryLabel(const QPalette &palette);

// The two lesser ranks a label can be drawn in.
enum class Rank { secondary, tertiary };

} // namespace UiStyle
