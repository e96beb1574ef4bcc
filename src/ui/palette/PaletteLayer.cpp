#include "PaletteLayer.h"

#include "app/PaletteModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PaletteLayer::PaletteLayer(PaletteModel &palette, QWidget *card, QWidget *parent)
    : QWidget(parent)
    , m_palette(palette)
    , m_card(card)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, cardTop, 0, 0);
    layout->addWidget(card, 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addStretch(1);
}

void PaletteLayer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(dimming)));
}

bool PaletteLayer::onDimming(const QPointF &position) const
{
    const QPoint point = position.toPoint();
    return rect().contains(point) && !m_card->geometry().contains(point);
}

// A press the card leaves unhandled arrives here too: only a press and a
// release both on the dimming make the click that closes the palette.
void PaletteLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressedOnDimming = event->button() == Qt::LeftButton && onDimming(event->position());
}

void PaletteLayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = m_pressedOnDimming && event->button() == Qt::LeftButton && onDimming(event->position());
    m_pressedOnDimming = false;
    if (click)
        m_palette.hide();
}
