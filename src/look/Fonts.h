#pragma once

#include <QFont>
#include <QStringList>

// The fonts of the text: sizes given in points as they read on a 96-dpi
// screen, the system's monospaced font, and the monospaced families the
// editor offers.
namespace Fonts {

// The system's monospaced font at `points`, without ligatures.
QFont monospacedSystemFont(double points);
// A size in points as it reads on a 96-dpi screen.
double pointSizeForScreen(double points);

// The candidate monospaced families installed on this machine, in the
// order offered; computed anew on every call.
QStringList availableMonoFonts();

} // namespace Fonts
