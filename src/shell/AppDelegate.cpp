/*
 * Connects the application's life cycle to the shared state and the quick note. Launch registers
 * the hot key, applies the appearance and logs the elapsed time; losing focus flushes the
 * document; quitting closes the quick note and then terminates the state. Handlers that use the
 * shared state's document or files do nothing when there is no state.
 */
#include "AppDelegate.h"

#include "app/AppState.h"
#include "app/QuickNote.h"
#include "platform/SystemLog.h"
#include "ui/quicknote/QuickNoteController.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

namespace {

constexpr int formatMenuDelayMs = 500;

} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    // Only changes into or out of the active state count: going from active to inactive to hidden
    // resigns once, on the first step.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        if (active && !m_wasActive)
            applicationDidBecomeActive();
        else if (!active && m_wasActive)
            applicationWillResignActive();
        m_wasActive = active;
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    qApp->installEventFilter(this);
}

AppDelegate::~AppDelegate()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void AppDelegate::applicationDidFinishLaunching()
{
    AppState *state = AppState::shared();
    registerQuickNoteHotKey(state, true);
    if (state)
        state->applyAppearance();
    const double elapsedMs = double(m_launchClock.nsecsElapsed()) / 1e6;
    SystemLog::write(QStringLiteral("Kaldry launch: ") + QString::number(elapsedMs, 'f', 0) +
                     QStringLiteral(" ms (App.init → didFinishLaunching)"));
    // With this object as context, the timer's call is dropped if the delegate is destroyed first.
    QTimer::singleShot(formatMenuDelayMs, this, [this] { removeFormatMenu(m_mainMenu); });
}

void AppDelegate::applicationDidBecomeActive()
{
    removeFormatMenu(m_mainMenu);
}

void AppDelegate::openURLs(const QStringList &paths)
{
    AppState *state = AppState::shared();
    if (!state)
        return;
    for (const QString &path : paths)
        state->openFile(path);
}

void AppDelegate::applicationWillResignActive()
{
    if (AppState *state = AppState::shared())
        state->document().flushCore(false);
}

void AppDelegate::applicationWillTerminate()
{
    // Comes before the state check, so the quick note is closed even when there is no shared
    // state. After a Quit event this is the second such call, since eventFilter() has already made
    // one.
    QuickNoteController::shared().closeForQuit();
    AppState *state = AppState::shared();
    if (!state)
        return;
    state->terminate();
}

void AppDelegate::removeFormatMenu(QMenuBar *menuBar)
{
    if (!menuBar)
        return;
    // The loop walks its own copy of the list, so removing an action does not disturb it. Titles
    // must match exactly, in either language.
    const QList<QAction *> snapshot = menuBar->actions();
    for (QAction *item : snapshot) {
        if (item->text() == u"Format" || item->text() == u"Формат")
            menuBar->removeAction(item);
    }
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Quitting closes every window, and the quick-note panel must not hold
    // the quit back when its text cannot be written.
    if (watched == qApp && event->type() == QEvent::Quit)
        QuickNoteController::shared().closeForQuit();
    // The event is passed on, not consumed, so the quit still goes ahead.
    return QObject::eventFilter(watched, event);
}
