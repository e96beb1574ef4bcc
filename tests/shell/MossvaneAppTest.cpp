/*
 * Runs the assembled program object and checks what it wires together: files given at start become
 * tabs, a closing program stores its session, undecodable names end in a notice, and extra windows
 * and the quick note work on the one state. Most tests build a MossvaneApp, act through it or its
 * delegate, and read the result from app.state() or from the application's top-level windows.
 * Those windows belong to the whole process, so they are looked up by title among the visible
 * ones.
 */
#include "ShellTestSupport.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "app/HotKeyManager.h"
#include "app/QuickNote.h"
#include "platform/UserDefaults.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "shell/MossvaneApp.h"
#include "ui/quicknote/QuickNoteController.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QMenuBar>

#include <gtest/gtest.h>

// Titles are compared whole and with case, in English and in Russian. Of the six menus both
// "Format" ones and "Формат" go, the last of them at the very end of the bar, while "format" and
// "Formatting" stay. A null bar is accepted.
TEST(AppDelegate, RemovesOnlyMenusTitledExactlyFormat)
{
    QMenuBar bar;
    for (const char *title : {"Файл", "Format", "format", "Формат", "Formatting", "Format"})
        bar.addMenu(QString::fromUtf8(title));
    AppDelegate::removeFormatMenu(&bar);
    QStringList left;
    for (const QAction *item : bar.actions())
        left.append(item->text());
    EXPECT_EQ(left, (QStringList {QStringLiteral("Файл"), QStringLiteral("format"), QStringLiteral("Formatting")}));
    AppDelegate::removeFormatMenu(nullptr);
}

TEST(MossvaneApp, FilesOpenAsTabsInOrderAndTerminationStoresThem)
{
    const QString folder = TestEnvironment::scratch();
    const QString first = FileFixtures::writeFile(folder + QStringLiteral("/first.txt"), "1\n");
    const QString second = FileFixtures::writeFile(folder + QStringLiteral("/second.txt"), "2\n");
    // The first list holds the files to open, the second the names that could not be decoded.
    MossvaneApp app({{first, second}, {}});

    const QList<EditorTab *> files = app.state().fileTabs();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0)->source(), TabSource::file(first));
    EXPECT_EQ(files.at(1)->source(), TabSource::file(second));
    // The file named last ends up in front, which is why the title below is that of the second.
    EXPECT_EQ(app.state().activeTab(), files.at(1));
    EXPECT_EQ(app.mainWindow().size(), QSize(960, 640).boundedTo(app.mainWindow().screen()->availableGeometry().size()));
    EXPECT_EQ(app.mainWindow().windowTitle(), QStringLiteral("second.txt"));

    app.delegate().applicationWillTerminate();
    const QByteArray session = UserDefaults::object(QStringLiteral("session.v1"))->toByteArray();
    // The session holds the paths in base64, so they are searched for in that form. A missing
    // second path gives -1, which fails the order check as well.
    const qsizetype firstAt = session.indexOf(first.toUtf8().toBase64());
    EXPECT_GE(firstAt, 0);
    EXPECT_GT(session.indexOf(second.toUtf8().toBase64()), firstAt);
}

TEST(MossvaneApp, NamesThatAreNotUtf8AreNamedInANoticeAtStartAndWhenHandedOver)
{
    // U+FFFD is what decoding puts in place of bytes that are not UTF-8. The original name cannot
    // be had back from it, so such a file can be named but not opened.
    MossvaneApp app({{}, {QStringLiteral("/tmp/caf\uFFFD.txt")}});
    EXPECT_EQ(app.state().notice(), QStringLiteral("Не удалось открыть «/tmp/caf\uFFFD.txt»: имя файла не в UTF-8"));
    const qsizetype tabs = app.state().tabs().size();

    // Names handed over later share one notice, which replaces the one from the start, and the
    // number of tabs stays as it was.
    app.takeHandedOverFiles({{}, {QStringLiteral("a\uFFFD"), QStringLiteral("b\uFFFD")}});
    EXPECT_EQ(app.state().notice(), QStringLiteral("Не удалось открыть «a\uFFFD», «b\uFFFD»: имя файла не в UTF-8"));
    EXPECT_EQ(app.state().tabs().size(), tabs);
}

TEST(MossvaneApp, TheWindowShowsTheProgramsOwnIconNamedLikeItsDesktopEntry)
{
    MossvaneApp app;
    const QString data = TestEnvironment::dataPath(QStringLiteral("../data/"));
    const QImage shown = app.mainWindow().windowIcon().pixmap(64).toImage();
    // Two null images would compare equal, so a missing icon has to be caught before the
    // comparison.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, QIcon(data + QStringLiteral("mossvane.svg")).pixmap(64).toImage());

    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("mossvane"));
    QFile entry(data + QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match the whole line, not a longer icon name that
    // merely begins the same way.
    EXPECT_TRUE(entry.readAll().contains("\nIcon=mossvane\n")) << "the entry names the installed icon";
}

TEST(MossvaneApp, AWindowOpenedTwiceIsTheSameWindow)
{
    MossvaneApp app;
    app.openWindow(QStringLiteral("shortcuts"));
    app.openWindow(QStringLiteral("shortcuts"));
    // All matches are collected, because ShellTestSupport::shownWindow() stops at the first and
    // would not notice a second window.
    QList<QWidget *> shortcuts;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == u"Сочетания клавиш")
            shortcuts.append(window);
    }
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts.first()->size(), QSize(480, 520));
}

// The hot key, the shortcut reference and the quick note are handed the
// program's state by the program itself: each shows or stores what that
// state holds.
TEST(MossvaneApp, TheHotKeyTheReferenceAndTheQuickNoteWorkOnTheProgramsState)
{
    MossvaneApp app;
    const HotKeyManager::Combo &chosen = HotKeyManager::combos().at(2);
    // Must be set before launching finishes, since that is when the combination is tried.
    app.state().settings().setQuickNoteHotKeyID(chosen.id);

    // Offscreen no combination can be had: the notice names the chosen one.
    app.delegate().applicationDidFinishLaunching();
    ASSERT_TRUE(app.state().notice());
    EXPECT_TRUE(app.state().notice()->contains(chosen.display)) << app.state().notice()->toStdString();

    app.openWindow(QStringLiteral("shortcuts"));
    const QWidget *reference = ShellTestSupport::shownWindow(QStringLiteral("Сочетания клавиш"));
    ASSERT_TRUE(reference);
    // The reference is checked through its labels: one of them must carry exactly the display text
    // of the chosen combination.
    QStringList shown;
    for (const QLabel *label : reference->findChildren<QLabel *>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(chosen.display));

    // The first toggle opens the panel, the second closes it and stores the text. The text view is
    // therefore checked between the two, and the missing panel after them.
    QuickNote::toggle();
    QuickNoteController &quickNote = QuickNoteController::shared();
    ASSERT_TRUE(quickNote.textView());
    quickNote.textView()->insertPlainText(QStringLiteral("Быстрая заметка"));
    QuickNote::toggle();
    EXPECT_FALSE(quickNote.panel());
    // The list puts the newest note first, so the one just stored is at its head.
    EXPECT_EQ(app.state().store().notes().first().title, QStringLiteral("Быстрая заметка"));
}
