#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The symbol images the views are drawn with, named by short English words
// for what they show ("doc", "folder", "xmark", ...). Each name maps to
// an icon of the freedesktop naming scheme with the same meaning; the few
// that no icon theme carries are small drawings of our own in the resources.
namespace Symbols {

// The freedesktop icon name for a symbol; empty when it has none and is one
// of our own drawings, or when the symbol is unknown.
QString themeIconName(const QString &symbolName);

// The symbol's icon; a null icon for an unknown name. When the desktop names
// no icon theme (there is none without a desktop), Adwaita is used.
QIcon icon(const QString &symbolName);

// The symbol drawn in one colour, `points` high and wide, for the given
// device pixel ratio: icon themes colour their symbols themselves, and the
// views want them in the colours of their text.
QPixmap tinted(const QString &symbolName, qreal points, const QColor &color, qreal devicePixelRatio);

} // namespace Symbols
