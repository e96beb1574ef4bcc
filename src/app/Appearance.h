#pragma once

#include "AppearanceMode.h"

#include <QPalette>

// Light and dark for the whole application: the palettes drawn by the Fusion
// style, which the application entry selects.
namespace Appearance {

QPalette lightPalette();
QPalette darkPalette();

// Whether `mode` comes out dark here: "system" asks the desktop's colour
// scheme and, when the desktop says nothing, goes by the lightness of the
// platform's own palette.
bool isDark(AppearanceMode mode);

// Does nothing while no GUI application object exists.
void apply(AppearanceMode mode);

} // namespace Appearance
