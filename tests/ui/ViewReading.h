#pragma once

#include "app/AppearanceMode.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

// Reading what a view shows, as a person would: its texts, its buttons by
// their tooltips, the colours of its pixels; and switching the appearance.
namespace ViewReading {

// Switches the application between its light and dark palettes.
void setAppearance(AppearanceMode mode);

// The texts a person reads in `view`, left to right then top to bottom: every
// visible label, button and line edit (its text, else its placeholder).
QStringList visibleTexts(const QWidget &view);

// The visible button whose tooltip is `toolTip`; fails the test when absent.
QAbstractButton *buttonWithToolTip(const QWidget &view, const QString &toolTip);

// Whether two colours are the same to within `tolerance` per channel.
bool near(const QColor &a, const QColor &b, int tolerance = 2);

// Whether some pixel inside `rect` of `image` has `color`, give or take the
// blending of a glyph's or a symbol's edge.
bool shows(const QImage &image, const QRect &rect, const QColor &color, int tolerance);

} // namespace ViewReading
