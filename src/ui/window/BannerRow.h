#pragma once

#include "look/Theme.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The one-line banner form under the tab bar: a symbol, a text shown
// verbatim and a flexible space, 6 points apart, in 11.5-point text of the
// status colour, 10 points in from the sides and 5 from the top and bottom,
// on a background of its own. A banner may add controls at the right end.
class BannerRow : public QWidget
{
    Q_OBJECT

public:
    BannerRow(const QString &symbolName, const Theme::Color &background, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

protected:
    // Places `widget` after the flexible space.
    void addTrailing(QWidget *widget);
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QString m_symbolName;
    Theme::Color m_background;
    QHBoxLayout *m_layout;
    QLabel *m_symbol;
    QLabel *m_text;
};
