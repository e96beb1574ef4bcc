/*
 * Builds the real main window over note files on disk and checks what a user sees of it: its
 * title, its size on the screen and its colours in both themes. A test writes the notes it wants,
 * then calls start(), which makes the state and the window on top of it, and after that drives the
 * state or types into the text view. The small-screen case runs this same program again as a child
 * process and reads its output, so those two tests are tied together by a test name and a printed
 * line.
 */
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "app/Appearance.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "shell/MainWindow.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/window/ContentView.h"

#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace {

QString notePath(const QString &name)
{
    return TestEnvironment::home() + QStringLiteral("/Documents/Notes/") + name;
}

class MainWindowTest : public testing::Test
{
protected:
    // Called from the test's body instead of SetUp(), so that a test can put its notes on disk
    // before AppState is built. The assertion here ends only this method: a caller carries on
    // after a failed wait.
    void start()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        state = std::make_unique<AppState>();
        window = std::make_unique<MainWindow>(*state);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }

    // The appearance outlives the window, so a test that ended in dark would pass it on to the
    // next one in the same process.
    ~MainWindowTest() override { Appearance::apply(AppearanceMode::light); }

    ContentView *content() const { return qobject_cast<ContentView *>(window->centralWidget()); }
    PlainTextView *textView() const { return content()->editor()->textView(); }

    void type(const QString &text)
    {
        // Each character travels as the event's text with key code 0, and is sent straight to the
        // view, so it arrives at once and does not depend on the platform's keyboard focus.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(textView(), &press);
        }
    }

    // The order of these two matters: members are destroyed last to first, so the window goes
    // before the state it was built on.
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, TheTitleIsTheActiveTabsAndFollowsItsRename)
{
    FileFixtures::writeFile(notePath(QStringLiteral("Старое.txt")), "Старое\n");
    start();
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Старое"));

    // The editor holds the keyboard focus after the load.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return textView()->hasFocus(); }));
    // The text lands in front of the old first line, which makes that line "Новое Старое". The
    // flush must succeed before the rename, which the title then follows.
    type(QStringLiteral("Новое "));
    ASSERT_TRUE(state->flushCore(false));
    state->renameActiveNoteIfNeeded();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Новое Старое"));

    state->newTab();
    EXPECT_EQ(window->windowTitle(), state->activeTab()->title());
    EXPECT_NE(window->windowTitle(), QStringLiteral("Новое Старое"));
}

TEST_F(MainWindowTest, TheTitleShowsTheTabsTitleVerbatim)
{
    start();
    // Qt treats "[*]" in a window title as the place of its modified mark. windowTitle() would
    // give back the string as it was set, so the check reads the title of the native window, where
    // the placeholder has already been dealt with.
    for (const QString &title : {QStringLiteral("Список [*] & план"), QStringLiteral("[*][*]"), QStringLiteral("&&[*"),
                                 QStringLiteral("Mossvane")}) {
        state->activeTab()->setTitle(title);
        EXPECT_EQ(window->windowHandle()->title(), title);
    }
}

// Run again by the test below in a process of its own, on a small screen at
// twice the scale; it reports what it saw.
TEST_F(MainWindowTest, TheFirstWindowFitsIntoTheScreensAvailableArea)
{
    start();
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame));
    // What the frame adds around the contents; the preferred size may take up only what is left of
    // the screen after it.
    const QSize margins = frame.size() - window->size();
    EXPECT_EQ(window->size(), MainWindow::preferredSize.boundedTo(available.size() - margins)) << "as large as fits";
    // The parent process searches for this text up to ", window ", so the wording must change in
    // both tests together.
    std::cout << "available " << available.width() << "x" << available.height() << ", window " << window->width()
              << "x" << window->height() << std::endl;
}

TEST(MainWindowOnASmallScreen, AtTwiceTheScaleTheFirstWindowFitsInto1280By800)
{
    const QString config = FileFixtures::writeFile(
        TestEnvironment::scratch() + QStringLiteral("/screen.json"),
        R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 800}]})");
    // Qt reads the scale and the platform when the application object is made, too early for a
    // running test to change them; hence the new process.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainWindowTest.TheFirstWindowFitsIntoTheScreensAvailableArea")});
    ASSERT_TRUE(child.waitForFinished(60'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
    // 1280x800 at scale 2 is 640x400 in Qt's units. The line also proves that the test ran, since
    // a filter matching no test may end with exit code 0 as well.
    EXPECT_TRUE(output.contains(u"available 640x400, window ")) << qPrintable(output);
}

TEST_F(MainWindowTest, TheWholeWindowInLightAndDark)
{
    FileFixtures::writeFile(notePath(QStringLiteral("Список дел.txt")),
                            "Список дел\n\nкупить молоко\nпозвонить маме\nпочинить кран\n");
    FileFixtures::writeFile(notePath(QStringLiteral("Идеи.txt")), "Идеи\nредактор без кнопки «Сохранить»\n");
    start();
    for (const Note &note : state->store().notes()) {
        if (note.title == u"Список дел")
            state->openNote(note.id);
    }
    state->findModel().show(false);
    state->findModel().setQuery(QStringLiteral("молоко"));
    state->findModel().recomputeNow();
    ASSERT_TRUE(state->showMinimap());
    for (const auto &[mode, name] : {std::pair {AppearanceMode::light, "main-window-light"},
                                     std::pair {AppearanceMode::dark, "main-window-dark"}}) {
        Appearance::apply(mode);
        // Gives the event loop time to repaint in the new theme before the picture is taken.
        TestEnvironment::spin(200);
        const QImage image = Screenshots::save(*window, QString::fromLatin1(name));
        // The editor's background is the theme's, light or dark.
        const QPoint inEditor = content()->editor()->mapTo(window.get(), QPoint(content()->editor()->width() - 30, content()->editor()->height() - 10));
        // The sampled point lies 30 in from the editor's right edge and 10 up from its bottom,
        // away from the few short lines of text. Comparing name() leaves alpha out and prints a
        // readable colour on failure.
        const QColor expected = mode == AppearanceMode::light ? QColor(0xFF, 0xFD, 0xF9) : QColor(0x1B, 0x1A, 0x16);
        EXPECT_EQ(image.pixelColor(inEditor).name(), expected.name()) << name;
    }
}

} // namespace
