/*
 * Paints one tinted symbol in the middle of a fixed frame. The setters store the colour and
 * opacity and ask for a repaint; the symbol itself is made during painting, from the state at that
 * moment.
 */
#include "SymbolButton.h"

#include "Symbols.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

SymbolButton::SymbolButton(const QString &symbolName, qreal points, QSize frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbolName(symbolName)
    , m_points(points)
    , m_frame(frame)
{
    setFixedSize(frame);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // The colour is resolved while painting, so a repaint is enough to follow a new appearance.
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SymbolButton::setColor(const Theme::Color &color)
{
    m_color = color;
    update();
}

void SymbolButton::setOpacity(qreal opacity)
{
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    update();
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (hasFocus()) {
        // Only a button that takes the focus from Tab gets here; the style
        // draws the ring once the keyboard has moved the focus.
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &painter, this);
    }
    // Pressing dims in proportion to the set opacity: 0.5 becomes 0.3.
    painter.setOpacity(isDown() ? m_opacity * 0.6 : m_opacity);
    const QPixmap symbol = Symbols::tinted(m_symbolName, m_points, m_color.resolved(), devicePixelRatioF());
    // The size is in points, not pixels: a 22-pixel symbol at ratio 2 counts as 11, which centres
    // it correctly.
    const QSizeF size = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), symbol);
}
