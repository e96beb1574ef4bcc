/*
 * Dresses a card widget from one Look: the shadow is installed as a graphics effect, while the
 * body is drawn anew on each call from the card's paint event.
 */
#include "FloatingCard.h"

#include "look/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QWidget>

namespace {

constexpr qreal borderWidth = 1;

} // namespace

namespace FloatingCard {

void addShadow(QWidget &card, const Look &look)
{
    auto *shadow = new QGraphicsDropShadowEffect(&card);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, float(look.shadowOpacity)));
    shadow->setBlurRadius(look.shadowBlur);
    shadow->setOffset(0, look.shadowOffset);
    card.setGraphicsEffect(shadow);
}

void paint(QWidget &card, const Look &look)
{
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::hairline.resolved(), borderWidth));
    painter.setBrush(Theme::panel.resolved());
    // A stroke straddles its path, so the path runs 0.5 inside the edge for a width of 1;
    // otherwise the outer half would be clipped.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(QRectF(card.rect()).adjusted(inset, inset, -inset, -inset), look.cornerRadius,
                            look.cornerRadius);
}

} // namespace FloatingCard
