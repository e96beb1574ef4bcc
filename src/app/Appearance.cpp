/*
 * Chooses between a light and a dark palette and sets it on the application. apply resolves the
 * mode through isDark, which for the system mode asks the desktop's preference and, failing that,
 * judges the platform's own window colour. That colour has to be captured before the first
 * setPalette, or the code would read back its own choice. Both palettes are built from one table.
 */
#include "Appearance.h"

#include "platform/DesktopColorScheme.h"

#include <QGuiApplication>

namespace {

// The palette the platform gave before the application set one of its own.
const QPalette &platformPalette()
{
    // The static is filled on the first call and keeps that value, so the moment of the first call
    // decides which palette is remembered.
    static const QPalette palette = QGuiApplication::palette();
    return palette;
}

// QColor::lightness runs from 0 to 255, so this splits the range in the middle: a window colour of
// (45, 45, 45) has lightness 45 and counts as dark.
constexpr int darkLightnessLimit = 128;

struct PaletteRow
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QRgb light;
    QRgb dark;
};

// Every colour the Fusion style draws with, in its light and its dark form.
constexpr PaletteRow paletteRows[] = {
    {QPalette::All, QPalette::Window, qRgb(239, 239, 239), qRgb(45, 45, 45)},
    {QPalette::All, QPalette::WindowText, qRgb(0, 0, 0), qRgb(230, 230, 230)},
    {QPalette::All, QPalette::Base, qRgb(255, 255, 255), qRgb(30, 30, 30)},
    {QPalette::All, QPalette::AlternateBase, qRgb(247, 247, 247), qRgb(40, 40, 40)},
    {QPalette::All, QPalette::ToolTipBase, qRgb(255, 255, 220), qRgb(60, 60, 60)},
    {QPalette::All, QPalette::ToolTipText, qRgb(0, 0, 0), qRgb(230, 230, 230)},
    {QPalette::All, QPalette::PlaceholderText, qRgba(0, 0, 0, 128), qRgba(230, 230, 230, 128)},
    {QPalette::All, QPalette::Text, qRgb(0, 0, 0), qRgb(230, 230, 230)},
    {QPalette::All, QPalette::Button, qRgb(239, 239, 239), qRgb(53, 53, 53)},
    {QPalette::All, QPalette::ButtonText, qRgb(0, 0, 0), qRgb(230, 230, 230)},
    {QPalette::All, QPalette::BrightText, qRgb(255, 255, 255), qRgb(255, 80, 80)},
    {QPalette::All, QPalette::Light, qRgb(255, 255, 255), qRgb(75, 75, 75)},
    {QPalette::All, QPalette::Midlight, qRgb(202, 202, 202), qRgb(62, 62, 62)},
    {QPalette::All, QPalette::Mid, qRgb(184, 184, 184), qRgb(40, 40, 40)},
    {QPalette::All, QPalette::Dark, qRgb(159, 159, 159), qRgb(25, 25, 25)},
    {QPalette::All, QPalette::Shadow, qRgb(118, 118, 118), qRgb(0, 0, 0)},
    {QPalette::All, QPalette::Highlight, qRgb(48, 140, 198), qRgb(38, 110, 170)},
    {QPalette::All, QPalette::HighlightedText, qRgb(255, 255, 255), qRgb(255, 255, 255)},
    {QPalette::All, QPalette::Link, qRgb(0, 0, 255), qRgb(90, 160, 255)},
    {QPalette::All, QPalette::LinkVisited, qRgb(255, 0, 255), qRgb(190, 130, 255)},
    {QPalette::Disabled, QPalette::WindowText, qRgb(190, 190, 190), qRgb(120, 120, 120)},
    {QPalette::Disabled, QPalette::Text, qRgb(190, 190, 190), qRgb(120, 120, 120)},
    {QPalette::Disabled, QPalette::ButtonText, qRgb(190, 190, 190), qRgb(120, 120, 120)},
};

QPalette paletteFor(bool dark)
{
    QPalette palette;
    // Row order matters: an All row sets its role for every group, so the Disabled rows must come
    // later to keep their greys.
    for (const PaletteRow &row : paletteRows)
        palette.setColor(row.group, row.role, QColor::fromRgba(dark ? row.dark : row.light));
    return palette;
}

} // namespace

namespace Appearance {

QPalette lightPalette()
{
    return paletteFor(false);
}

QPalette darkPalette()
{
    return paletteFor(true);
}

bool isDark(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::light:
        return false;
    case AppearanceMode::dark:
        return true;
    case AppearanceMode::system:
        break;
    }
    const auto preference = DesktopColorScheme::read();
    if (preference == DesktopColorScheme::Preference::dark)
        return true;
    if (preference == DesktopColorScheme::Preference::light)
        return false;
    // Reached when the desktop states neither dark nor light.
    return platformPalette().color(QPalette::Window).lightness() < darkLightnessLimit;
}

void apply(AppearanceMode mode)
{
    // The cast yields null without an application object or with a plain QCoreApplication, and
    // then there is no GUI palette to set.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Taken before the first change, so that "system" can still read it later.
    platformPalette();
    QGuiApplication::setPalette(isDark(mode) ? darkPalette() : lightPalette());
}

} // namespace Appearance
