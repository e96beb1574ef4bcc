#pragma once

#include <QAbstractButton>

// A button drawn like a search field, 230 points wide: the magnifying glass,
// "Файл или команда…" and the palette's shortcut. A click opens the palette.
class PaletteFieldButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PaletteFieldButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_labelFont;
    QFont m_shortcutFont;
    QString m_shortcut;
};
