#pragma once

#include <QMainWindow>
#include <QMetaObject>

class AppState;

// The main window: 960 × 640 where the screen has room for it, titled after
// the active tab ("Mossvane" with none). Closing it writes the active document
// while the editor still shows it; closing the last window then quits.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize preferredSize {960, 640};

    explicit MainWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window in front of the others, as when files are handed over.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Once the window is first on screen: shrinks and moves it so that it
    // lies within the screen's available area, its frame included.
    void fitIntoScreen();
    void followActiveTab();
    void refreshTitle();

    AppState &m_state;
    QMetaObject::Connection m_activeTitleConnection;
    bool m_fitted = false;
};
