#pragma once

#include <QWidget>

#include <functional>

// The floating quick-note window: 600 × 400, above the other windows, and
// never what keeps the program running.
class QuickNotePanel : public QWidget
{
    Q_OBJECT

public:
    explicit QuickNotePanel(QWidget *parent = nullptr);

    // Asked before the panel closes; false keeps it open.
    std::function<bool()> shouldClose;

protected:
    void closeEvent(QCloseEvent *event) override;
};
