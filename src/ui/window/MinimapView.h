#pragma once

#include <QWidget>

class AppState;

// The narrow strip beside the editor: one bar per line-length sample, a mark
// per find match and the visible part as a translucent box. A press or a drag
// scrolls the editor there. It draws only what the state and the find model
// publish, never the text, so its cost does not grow with the document.
class MinimapView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripWidth = 52;

    MinimapView(AppState &app, double rowHeight, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void scrollToPress(double y);

    AppState &m_app;
    const double m_rowHeight;
};
