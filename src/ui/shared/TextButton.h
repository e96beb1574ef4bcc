#pragma once

#include <QAbstractButton>

// A plain borderless button whose label is its text, drawn like the labels
// beside it: no bezel, neither at rest nor under the pointer. It never takes
// the keyboard focus from the editor.
class TextButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TextButton(const QString &toolTip, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
