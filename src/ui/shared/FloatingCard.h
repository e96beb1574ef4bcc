#pragma once

#include <QtGlobal>

class QWidget;

// The look of the boxes that float over the window (the palette, the
// go-to-line box): a panel-coloured rounded rectangle stroked one point wide
// in the hairline colour, with a black shadow below it.
namespace FloatingCard {

struct Look
{
    qreal cornerRadius;
    qreal shadowOpacity;
    qreal shadowBlur;
    qreal shadowOffset; // downwards
};

// Gives `card` its shadow; call once.
void addShadow(QWidget &card, const Look &look);

// Paints the card's background and border; call from its paintEvent.
void paint(QWidget &card, const Look &look);

} // namespace FloatingCard
