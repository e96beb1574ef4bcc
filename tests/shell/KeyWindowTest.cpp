/*
 * Checks that key combinations act on the window that has the keyboard: the quick note panel, the
 * shortcut reference, the settings or the main window. The fixture starts the program with two
 * tabs, notes them, and replaces the file dialogs with counters. The tests then send keys to a
 * window and compare the tabs with those noted. Keys go in through the window handle, so they take
 * Qt's shortcut handling as real ones would, and a window must be active before keys are sent to
 * it.
 */
#include "ShellTestSupport.h"

#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "app/FindModel.h"
#include "app/PaletteModel.h"
#include "editor/PlainTextView.h"
#include "shell/MainWindow.h"
#include "shell/MossvaneApp.h"
#include "ui/quicknote/QuickNoteController.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace {

struct Keys
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The program with two tabs, its main window active; the open and save
// dialogs only counted.
class KeyWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An empty list, like the empty optional below, is the answer of a cancelled dialog, so a
        // command that does ask goes no further.
        app.state().setOpenPanel([this](const AppState::OpenPanelRequest &) {
            ++dialogs;
            return QStringList();
        });
        app.state().setSavePanel([this](const AppState::SavePanelRequest &) {
            ++dialogs;
            return std::optional<QString>();
        });
        // The program starts with one tab; the second lets switching and closing show up as a
        // change.
        app.state().newTab();
        app.mainWindow().show();
        app.mainWindow().activateWindow();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // active window and two tabs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
        tabs = app.state().tabs();
        activeTab = app.state().activeTabID();
        ASSERT_EQ(tabs.size(), 2);
    }

    // The controller is shared by the whole process and outlives the fixture, so a panel left open
    // would carry over into the next test.
    void TearDown() override { QuickNoteController::shared().closeForQuit(); }

    void expectTabsUntouched()
    {
        // The pointers are compared in order, so a closed, added, replaced or moved tab is
        // noticed.
        EXPECT_EQ(app.state().tabs(), tabs);
        EXPECT_EQ(app.state().activeTabID(), activeTab);
    }

    MossvaneApp app;
    QList<EditorTab *> tabs;
    std::optional<QUuid> activeTab;
    int dialogs = 0;
};

TEST_F(KeyWindowTest, TheQuickNotePanelRefusesTheMainWindowsCommandsAndTakesTheTextOnes)
{
    QuickNoteController &controller = QuickNoteController::shared();
    controller.toggle();
    QuickNotePanel *panel = controller.panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    PlainTextView *view = controller.textView();
    QTest::keyClicks(view, QStringLiteral("one"));

    // Commands of the main window: tabs, files, palette, find and go to line. None may take effect
    // while the panel has the keyboard.
    const Keys windowCommands[] = {
        {Qt::Key_W, Qt::ControlModifier},
        {Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_K, Qt::ControlModifier},
        {Qt::Key_F, Qt::ControlModifier},
        {Qt::Key_F, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_G, Qt::ControlModifier},
        {Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_L, Qt::ControlModifier},
    };
    for (const Keys &keys : windowCommands) {
        SCOPED_TRACE(QKeySequence(keys.modifiers | keys.key).toString().toStdString());
        QTest::keyClick(panel->windowHandle(), keys.key, keys.modifiers);
        expectTabsUntouched();
        EXPECT_FALSE(app.state().findModel().isVisible());
        EXPECT_FALSE(app.state().palette().isVisible());
        EXPECT_FALSE(app.state().goToLineVisible());
        EXPECT_EQ(dialogs, 0);
        // The panel must be the same object and still active, which shows that Ctrl+W did not
        // close it and that no other window came forward.
        EXPECT_EQ(controller.panel(), panel);
        EXPECT_EQ(QApplication::activeWindow(), panel);
    }
    // None of the refused combinations may have typed or changed anything in the note either.
    EXPECT_EQ(view->string(), u"one"_qs);

    // Ctrl+D duplicates the line and one undo takes it back whole, so the paste that follows
    // starts again from "one".
    QTest::keyClick(panel->windowHandle(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(view->string(), u"one\none"_qs);
    QTest::keyClick(panel->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->string(), u"one"_qs);
    QApplication::clipboard()->setText(QStringLiteral(" two"));
    QTest::keyClick(panel->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view->string(), u"one two"_qs);
    expectTabsUntouched();
}

TEST_F(KeyWindowTest, CtrlWInTheShortcutReferenceOrTheSettingsClosesThatWindowAndNoTab)
{
    const std::pair<const char *, QString> windows[] = {
        {"shortcuts", u"Сочетания клавиш"_qs},
        {"settings", u"Настройки"_qs},
    };
    for (const auto &[id, title] : windows) {
        SCOPED_TRACE(id);
        app.openWindow(QString::fromLatin1(id));
        QWidget *window = ShellTestSupport::shownWindow(title);
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The key goes to the handle of the window just opened, so the main window could only
        // react if the command were passed on to it.
        QTest::keyClick(window->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(app.mainWindow().isVisible());
        expectTabsUntouched();
    }

    // Back in the main window the same keys close its tab.
    app.mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
    // The counterpart of the loop above: with the main window active, two tabs become one, so the
    // keys do work there.
    QTest::keyClick(app.mainWindow().windowHandle(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(app.state().tabs().size(), 1);
}

// The palette, the find bar and the go-to-line box opened from the shortcut
// reference come up in front with the keyboard, so that Esc closes them.
TEST_F(KeyWindowTest, AViewOpenedFromTheShortcutReferenceTakesTheKeyboard)
{
    AppState &state = app.state();
    // Pairs the keys that open a view with a function that tells whether it is open, read from the
    // program's state and not from widgets.
    const std::tuple<const char *, Keys, std::function<bool()>> views[] = {
        {"palette", {Qt::Key_K, Qt::ControlModifier}, [&state] { return state.palette().isVisible(); }},
        {"find", {Qt::Key_F, Qt::ControlModifier}, [&state] { return state.findModel().isVisible(); }},
        {"go to line", {Qt::Key_L, Qt::ControlModifier}, [&state] { return state.goToLineVisible(); }},
    };
    for (const auto &[name, keys, visible] : views) {
        SCOPED_TRACE(name);
        // The previous pass ended with the main window in front, so the reference has to be
        // brought up again.
        app.openWindow(QStringLiteral("shortcuts"));
        QWidget *reference = ShellTestSupport::shownWindow(u"Сочетания клавиш"_qs);
        ASSERT_TRUE(reference);
        ASSERT_TRUE(QTest::qWaitForWindowActive(reference));
        QTest::keyClick(reference->windowHandle(), keys.key, keys.modifiers);
        ASSERT_TRUE(visible());
        // Being visible is not enough: the main window must also have become active, though the
        // key was pressed in the reference.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app.mainWindow()));
        ASSERT_TRUE(QApplication::focusWidget());
        // Escape goes to whichever widget holds the focus, so the view closes only if opening it
        // also moved the focus to where its Escape is handled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(visible());
        expectTabsUntouched();
    }
}

} // namespace
