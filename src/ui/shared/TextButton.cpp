/*
 * Draws its text centred in the palette's button-text colour, fainter while pressed, and takes its
 * size from that text.
 */
#include "TextButton.h"

#include <QPainter>

namespace {

// A pressed button shows its text fainter, as the symbol buttons do.
constexpr qreal pressedOpacity = 0.6;

} // namespace

TextButton::TextButton(const QString &toolTip, QWidget *parent)
    : QAbstractButton(parent)
{
    setToolTip(toolTip);
    setFocusPolicy(Qt::NoFocus);
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // No padding is added, so the clickable area is as tight as the text unless a layout stretches
    // it.
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(isDown() ? pressedOpacity : 1);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
