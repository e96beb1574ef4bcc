/*
 * Derives label colours and fonts from the palette and the system fonts at the time of the call,
 * keeping nothing, so a caller must ask again after either changes.
 */
#include "UiStyle.h"

#include "Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// The alphas of the desktop's secondary and tertiary label colours.
constexpr qreal secondaryAlpha = 0.5;
constexpr qreal tertiaryAlpha = 0.26;

QColor faded(const QPalette &palette, qreal alpha)
{
    QColor color = palette.color(QPalette::Text);
    // Replaces any alpha the palette's colour had; the two are not multiplied.
    color.setAlphaF(alpha);
    return color;
}

} // namespace

namespace UiStyle {

QFont font(qreal points, QFont::Weight weight, Design design)
{
    QFont result = design == Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                : QGuiApplication::font();
    result.setPointSizeF(Fonts::pointSizeForScreen(points));
    result.setWeight(weight);
    return result;
}

QColor secondaryLabel(const QPalette &palette)
{
    return faded(palette, secondaryAlpha);
}

QColor tertiaryLabel(const QPalette &palette)
{
    return faded(palette, tertiaryAlpha);
}

} // namespace UiStyle
