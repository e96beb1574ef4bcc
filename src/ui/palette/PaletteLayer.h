#pragma once

#include <QWidget>

class PaletteModel;

// What lies over the whole window while the palette is open: a dimming of
// black at 12 % and, above it, the palette's card at the top centre, 74
// points below the top edge. A click on the dimming closes the palette; a
// click on the card never does.
class PaletteLayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal dimming = 0.12;
    static constexpr int cardTop = 74;

    // The layer takes `card` as its child.
    PaletteLayer(PaletteModel &palette, QWidget *card, QWidget *parent = nullptr);

    QWidget *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool onDimming(const QPointF &position) const;

    PaletteModel &m_palette;
    QWidget *m_card;
    bool m_pressedOnDimming = false;
};
