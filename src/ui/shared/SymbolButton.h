#pragma once

#include "look/Theme.h"

#include <QAbstractButton>
#include <QSize>

// A plain button (no bezel) whose label is one symbol, drawn in a given colour
// and opacity, centred in a fixed frame. It takes no keyboard focus unless
// its owner gives it a focus policy, and then shows the style's focus ring.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(const QString &symbolName, qreal points, QSize frame, QWidget *parent = nullptr);

    void setColor(const Theme::Color &color);
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    qreal m_points;
    QSize m_frame;
    Theme::Color m_color = Theme::statusText;
    qreal m_opacity = 1;
};
