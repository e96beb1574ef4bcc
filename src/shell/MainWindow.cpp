/*
 * Hosts the content made by MainContent and keeps the window title in step with the active tab. A
 * change of the active tab or of the tab list leads to followActiveTab(). That method moves the
 * titleChanged connection to the current tab and refreshes the title at once.
 */
#include "MainWindow.h"

#include "MainContent.h"

#include "app/AppState.h"

#include <QCloseEvent>

MainWindow::MainWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
{
    resize(960, 640);
    setCentralWidget(MainContent::make(state, this));
    connect(&state, &AppState::activeTabIDChanged, this, &MainWindow::followActiveTab);
    connect(&state, &AppState::tabsChanged, this, &MainWindow::followActiveTab);
    followActiveTab();
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The editor's views go with the window: its live text is written now.
    m_state.flushCore(false);
    event->accept();
}

void MainWindow::followActiveTab()
{
    // Without this each call would add one more connection, and tabs left behind would still
    // refresh the title.
    disconnect(m_activeTitleConnection);
    if (const EditorTab *tab = m_state.activeTab())
        m_activeTitleConnection = connect(tab, &EditorTab::titleChanged, this, &MainWindow::refreshTitle);
    refreshTitle();
}

void MainWindow::refreshTitle()
{
    const EditorTab *tab = m_state.activeTab();
    setWindowTitle(tab ? tab->title() : QStringLiteral("Mossvane"));
}
