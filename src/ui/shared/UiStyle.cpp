#include "UiStyle.h"

#include "PlainControls.h"

#include "app/EditorSettings.h"
#include "editor/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace {

// The alphas of the desktop's secondary and tertiary label colours.
constexpr qreal secondaryAlpha = 0.5;
constexpr qreal tertiaryAlpha = 0.26;

QColor faded(const QPalette &palette, qreal alpha)
{
    QColor color = palette.color(QPalette::Text);
    color.setAlphaF(alpha);
    return color;
}

} // namespace

namespace UiStyle {

QFont font(qreal points, QFont::Weight weight, Design design)
{
    QFont result = design == Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                : QApplication::font();
    result.setPointSizeF(EditorSettings::pointSizeForScreen(points));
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

void setRank(QWidget &label, Rank rank)
{
    const auto apply = [&label, rank] {
        // The application's palette, not the label's: the appearance changes
        // before the windows and their labels take the new palette.
        const QPalette palette = QGuiApplication::palette();
        PlainControls::setForeground(&label,
                                     rank == Rank::secondary ? secondaryLabel(palette) : tertiaryLabel(palette));
    };
    apply();
    if (Theme *theme = Theme::instance())
        QObject::connect(theme, &Theme::appearanceChanged, &label, apply);
}

} // namespace UiStyle
