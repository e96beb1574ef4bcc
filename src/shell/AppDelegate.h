#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QMenuBar>

// Ties the application's life cycle to the state: launch finished, became
// active, files handed over, resign active, terminate. Every operation that
// needs the state reaches it through AppState::shared() and does nothing
// without one.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The main window's menu bar, whose "Format" menus are removed.
    void setMainMenu(QMenuBar *menuBar) { m_mainMenu = menuBar; }

    // Starts the clock whose reading at the end of launching is logged; the
    // entry starts it once its own creation is done.
    void startLaunchClock() { m_launchClock.start(); }

    // Registers the quick-note hot key, applies the appearance, logs the
    // launch time and removes the "Format" menus half a second later.
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    // Opens each path as a file tab, in order.
    void openURLs(const QStringList &paths);
    // Writes the active document when it is dirty.
    void applicationWillResignActive();
    // Writes the active document, renames the active note after its title
    // and stores the session; nothing is asked.
    void applicationWillTerminate();

    // Removes every top-level menu titled exactly "Format" or "Формат".
    static void removeFormatMenu(QMenuBar *menuBar);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QMenuBar> m_mainMenu;
    bool m_wasActive = false;
    QElapsedTimer m_launchClock;
};
