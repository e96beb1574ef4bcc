#pragma once

#include "VisibleBlock.h"

#include <QColor>
#include <QFont>
#include <QList>

class QPainter;

// The faint symbols over blanks, tabs and line breaks: drawn over the text,
// never part of it, in a font of their own that does not follow the editor's.
namespace InvisiblesPainter {

QFont symbolFont();
QColor symbolColor();

// Draws the symbols of `blocks`: a middle dot over each blank, an arrow over
// each tab, a pilcrow at the end of each line that ends in a line feed (a
// display break is no line feed), on the baseline of the text's line.
void paint(QPainter &painter, const QList<VisibleBlock> &blocks, qreal viewportHeight);

} // namespace InvisiblesPainter
