#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

// Covers the editor while a large file loads: a caret bar that dims on every
// third step and "Загрузка" followed by none to three dots, stepping every
// 0.35 s. The step is taken from the clock, not from when the overlay
// appeared, so every overlay shows the same phase at the same moment. It
// takes no clicks.
class LoadingOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int periodMilliseconds = 350;

    explicit LoadingOverlay(QWidget *parent = nullptr);

    // The step number at `moment`: whole 0.35 s periods since 1 January 2001.
    static qint64 step(const QDateTime &moment);
    static bool caretDimmed(qint64 step) { return step % 3 == 2; }
    static QString dots(qint64 step) { return QString(step % 4, u'.'); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_tickTimer;
};
