/*
 * Wires the state, the main window, its menus, the file dialogs and the quick note together, each
 * step using what earlier ones built. The constructor ends by opening the files it was given, and
 * later launches go through the same open(). The settings and shortcut windows are built on first
 * request and kept until the destructor, which takes down everything that uses the state before
 * the state itself.
 */
#include "MossvaneApp.h"

#include "AppDelegate.h"
#include "MainWindow.h"
#include "MenuBar.h"

#include "app/AppState.h"
#include "app/QuickNote.h"
#include "ui/files/OpenPanelDialog.h"
#include "ui/files/SaveAsDialog.h"
#include "ui/quicknote/QuickNoteController.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/ShortcutsView.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A top-level window around `content`, titled `title`.
std::unique_ptr<QWidget> makeWindow(QWidget *content, const QString &title, QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout reparents `content` to the window, which deletes it from then on.
    layout->addWidget(content);
    window->resize(size);
    return window;
}

} // namespace

MossvaneApp::MossvaneApp(const CommandLine::Files &files)
    : m_delegate(std::make_unique<AppDelegate>())
    , m_state(std::make_unique<AppState>())
{
    // The state was already built in the initializer list, so the logged time leaves its creation
    // out.
    m_delegate->startLaunchClock();
    // The resources of a static library are linked only when something asks
    // for them; registering them again is a no-op.
    Q_INIT_RESOURCE(icon);
    // The window, the task switcher and the desktop entry show one icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("mossvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mossvane.svg")));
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
    QuickNoteController::shared().setState(m_state.get());
    QuickNote::setToggle([] { QuickNoteController::shared().toggle(); });
    open(files);
}

MossvaneApp::~MossvaneApp()
{
    // Cleared first, so the toggle no longer leads to the controller while the state is taken
    // down.
    QuickNote::setToggle(nullptr);
    m_shortcutsWindow.reset();
    m_settingsWindow.reset();
    m_mainWindow.reset();
    // The delegate goes after this body, when the members are destroyed.
    m_state.reset();
}

void MossvaneApp::show()
{
    m_mainWindow->show();
    // With the delegate as context, the call is dropped if the delegate is gone before the timer
    // fires.
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
}

void MossvaneApp::openWindow(const QString &id)
{
    std::unique_ptr<QWidget> *window = nullptr;
    if (id == u"shortcuts") {
        window = &m_shortcutsWindow;
        // Closing the window only hides it, as nothing sets it to delete on close, so the pointer
        // stays valid and the same widget is shown again.
        if (!*window)
            *window = makeWindow(new ShortcutsView(&m_state->settings()),
                                 QApplication::translate("MossvaneApp", "Сочетания клавиш"), QSize(480, 520));
    } else if (id == u"settings") {
        window = &m_settingsWindow;
        if (!*window) {
            auto *view = new SettingsView(*m_state);
            *window = makeWindow(view, QApplication::translate("MossvaneApp", "Настройки"), view->sizeHint());
        }
    } else {
        // An unknown identifier opens nothing.
        return;
    }
    (*window)->show();
    (*window)->raise();
    (*window)->activateWindow();
}

void MossvaneApp::takeHandedOverFiles(const CommandLine::Files &files)
{
    open(files);
    m_mainWindow->bringToFront();
}

void MossvaneApp::open(const CommandLine::Files &files)
{
    m_delegate->openURLs(files.paths);
    // The join supplies only the inner quotes and the outer pair is added around it: the names a
    // and b come out as «a», «b».
    if (!files.refused.isEmpty())
        m_state->showNotice(QApplication::translate("MossvaneApp", "Не удалось открыть %1: имя файла не в UTF-8")
                                .arg(u'«' + files.refused.join(QStringLiteral("», «")) + u'»'));
}
