#pragma once

#include <QWidget>

// A thin line between two parts of the window, one point across, in the
// theme's hairline colour.
class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
