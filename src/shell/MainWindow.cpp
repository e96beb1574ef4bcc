#include "MainWindow.h"

#include "MainContent.h"

#include "app/AppState.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

MainWindow::MainWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
{
    // A small screen, or one scaled up, gets a window that fits on it.
    resize(preferredSize.boundedTo(screen()->availableGeometry().size()));
    setCentralWidget(MainContent::make(state, this));
    connect(&state, &AppState::activeTabIDChanged, this, &MainWindow::followActiveTab);
    connect(&state, &AppState::tabsChanged, this, &MainWindow::followActiveTab);
    followActiveTab();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The frame the window manager puts around the window is known once the
    // window is on screen.
    if (!m_fitted && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && !m_fitted) {
        m_fitted = true;
        windowHandle()->removeEventFilter(this);
        fitIntoScreen();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitIntoScreen()
{
    const QRect available = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (available.contains(frame))
        return;
    const QSize margins = frame.size() - size();
    resize(size().boundedTo(available.size() - margins));
    const QSize framed = size() + margins;
    move(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() + 1 - framed.width())),
         std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() + 1 - framed.height())));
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
    m_state.document().flushCore(false);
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
    // The title verbatim: the toolkit reads "[*]" as its place for the
    // modified mark and shows a doubled one as itself.
    QString title = tab ? tab->title() : QStringLiteral("Mossvane");
    setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}
