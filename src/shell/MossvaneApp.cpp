#include "MossvaneApp.h"

#include "AppDelegate.h"
#include "MainWindow.h"
#include "MenuBar.h"

#include "app/AppState.h"
#include "app/QuickNote.h"
#include "ui/OpenPanelDialog.h"
#include "ui/QuickNoteController.h"
#include "ui/SaveAsDialog.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

namespace {

std::unique_ptr<QWidget> makeWindow(const QString &title, int width, int height)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(width, height);
    return window;
}

} // namespace

MossvaneApp::MossvaneApp(const QStringList &files)
    : m_delegate(std::make_unique<AppDelegate>())
    , m_state(std::make_unique<AppState>())
{
    launchStart();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(true);

    m_mainWindow = std::make_unique<MainWindow>(*m_state);
    MenuBar::build(m_mainWindow->menuBar(), *m_state, [this](const QString &id) { openWindow(id); });
    m_delegate->setMainMenu(m_mainWindow->menuBar());
    m_state->setOpenPanel([this](const AppState::OpenPanelRequest &request) {
        return OpenPanelDialog::run(request, m_mainWindow.get());
    });
    m_state->setSavePanel([this](const AppState::SavePanelRequest &request) {
        return SaveAsDialog::run(request, m_mainWindow.get());
    });
    QuickNote::setToggle([] { QuickNoteController::shared().toggle(); });
    m_delegate->openURLs(files);
}

MossvaneApp::~MossvaneApp()
{
    QuickNote::setToggle(nullptr);
    m_shortcutsWindow.reset();
    m_settingsWindow.reset();
    m_mainWindow.reset();
    m_state.reset();
}

const QElapsedTimer &MossvaneApp::launchStart()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start;
}

void MossvaneApp::show()
{
    m_mainWindow->show();
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
}

void MossvaneApp::openWindow(const QString &id)
{
    std::unique_ptr<QWidget> *window = nullptr;
    if (id == u"shortcuts") {
        window = &m_shortcutsWindow;
        if (!*window)
            *window = makeWindow(QApplication::translate("MossvaneApp", "Сочетания клавиш"), 480, 520);
    } else if (id == u"settings") {
        window = &m_settingsWindow;
        if (!*window)
            *window = makeWindow(QApplication::translate("MossvaneApp", "Настройки"), 480, 520);
    } else {
        return;
    }
    (*window)->show();
    (*window)->raise();
    (*window)->activateWindow();
}

void MossvaneApp::takeHandedOverFiles(const QStringList &files)
{
    m_delegate->openURLs(files);
    m_mainWindow->bringToFront();
}
