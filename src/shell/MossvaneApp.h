#pragma once

#include "platform/CommandLine.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class AppDelegate;
class AppState;
class MainWindow;
class QWidget;

// The application entry: the delegate first, then the one AppState of the
// process, then the windows that share it (the main window, the shortcut
// reference "shortcuts" and the settings window).
//
// Going away it takes the windows first and the state last, so the state's
// background writes all reach the disk before the process ends.
class MossvaneApp
{
public:
    // The files are opened as tabs, in order, before the window shows; a
    // notice names those refused.
    explicit MossvaneApp(const CommandLine::Files &files = {});
    ~MossvaneApp();

    MossvaneApp(const MossvaneApp &) = delete;
    MossvaneApp &operator=(const MossvaneApp &) = delete;

    AppState &state() { return *m_state; }
    AppDelegate &delegate() { return *m_delegate; }
    MainWindow &mainWindow() { return *m_mainWindow; }

    // Shows the main window; launching finishes once the event loop runs.
    void show();
    // Opens the window with the identifier ("shortcuts" or "settings"), or
    // brings the one already open forward.
    void openWindow(const QString &id);
    // Files of a later launch: opened as tabs, and the window comes forward.
    void takeHandedOverFiles(const CommandLine::Files &files);

private:
    void open(const CommandLine::Files &files);

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<QWidget> m_shortcutsWindow;
    std::unique_ptr<QWidget> m_settingsWindow;
};
