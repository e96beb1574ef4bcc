#pragma once

#include <QMainWindow>
#include <QMetaObject>

class AppState;

// The main window: 960 × 640, titled after the active tab ("Mossvane" with
// none). Closing it writes the active document while the editor still shows
// it; closing the last window then quits.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window in front of the others, as when files are handed over.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void followActiveTab();
    void refreshTitle();

    AppState &m_state;
    QMetaObject::Connection m_activeTitleConnection;
};
