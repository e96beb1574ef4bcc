/*
 * Checks what happens to tabs, text and notices when the notes folder is changed or reset, and how
 * the open panel is used for that and for opening files. The panel is replaced by a function that
 * returns the chosen paths at once, so a test sets it before calling changeNotesFolder() or
 * openFilePanel(). Notes that are open give way to the newest note of the new folder, while file
 * tabs stay. Unsaved text has to reach the old folder first, and a failure there stops the reset.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using namespace FileFixtures;

namespace {

// Makes one note per name, with the name as its text too, so title and content can be checked
// against one word. Names are given from oldest to newest.
QString makeFolderWithNotes(const QStringList &names)
{
    const QString folder = TestEnvironment::scratch();
    // Counts down as the files are written: the first is dated 100 seconds back, the second 99.
    // Files made in the same instant would have no reliable newest one.
    int age = 100;
    for (const QString &name : names)
        writeDatedFile(folder + u'/' + name + QStringLiteral(".txt"), name.toUtf8(),
                       QDateTime::currentDateTime().addSecs(-age--));
    return folder;
}

// Builds a panel that answers with one path whatever it is asked. When `seen` is given, the
// request is copied there, so that object must live as long as the panel may be called.
AppState::OpenPanel choosing(const QString &path, AppState::OpenPanelRequest *seen = nullptr)
{
    return [path, seen](const AppState::OpenPanelRequest &request) {
        if (seen)
            *seen = request;
        return QStringList {path};
    };
}

// Between closing the old note and showing the new one, the state must not fill the gap with an
// empty note. The missing Untitled.txt and the count of 2 files check this.
TEST(AppStateFolderChange, WithOneNoteTabOpenShowsTheNewestNoteAndMakesNoStrayNote)
{
    writeNote(QStringLiteral("Old folder.txt"), "Old folder", 5);
    const auto state = makeState();
    const QString folder = makeFolderWithNotes({QStringLiteral("Older"), QStringLiteral("Newest")});
    AppState::OpenPanelRequest request;
    state->setOpenPanel(choosing(folder, &request));

    state->changeNotesFolder();

    EXPECT_FALSE(request.chooseFiles);
    EXPECT_TRUE(request.chooseFolders);
    EXPECT_FALSE(request.multipleSelection);
    EXPECT_EQ(request.prompt, QStringLiteral("Выбрать папку"));
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Newest")});
    EXPECT_EQ(state->currentText(), QStringLiteral("Newest"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Untitled.txt")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(state->notice(), QStringLiteral("Папка заметок: ") + folder);
    // Changing the folder does not move notes: the old one remains where it was.
    EXPECT_TRUE(QFile::exists(notesFolder() + QStringLiteral("/Old folder.txt")));
}

// Several note tabs shrink to one for the new folder, placed first. The file tabs belong to no
// notes folder and keep their order behind it.
TEST(AppStateFolderChange, FileTabsStayInOrderBehindTheNewFoldersNewestNote)
{
    for (int i = 0; i < 3; ++i)
        writeNote(QStringLiteral("Note %1.txt").arg(i), QByteArray("Note ") + QByteArray::number(i), 10 + i);
    const auto state = makeState();
    for (const Note &note : state->store().notes())
        state->openNote(note.id);
    const QString files = TestEnvironment::scratch();
    for (const char *name : {"one.md", "two.md"}) {
        // The temporary QFile creates an empty file and closes it at the end of the statement, so
        // the file exists before openFile() is called.
        QFile(files + u'/' + QLatin1StringView(name)).open(QIODevice::WriteOnly);
        state->openFile(files + u'/' + QLatin1StringView(name));
    }
    // Makes the second tab active, so the check that the first is active at the end cannot pass
    // just because nothing moved.
    state->activateTab(state->tabs().at(1)->id());
    state->setOpenPanel(choosing(makeFolderWithNotes({QStringLiteral("Older"), QStringLiteral("Newest")})));

    state->changeNotesFolder();

    EXPECT_EQ(tabTitles(*state),
              (QStringList {QStringLiteral("Newest"), QStringLiteral("one.md"), QStringLiteral("two.md")}));
    EXPECT_EQ(state->activeTab(), state->tabs().first());
}

// The path chosen in the panel was meant for the folder that was current when it opened. If that
// has changed by the time the panel returns, the choice must be dropped.
TEST(AppStateFolderChange, AFolderChangedWhileThePanelWasOpenMakesTheChoiceStale)
{
    writeNote(QStringLiteral("Here.txt"), "Here", 5);
    const auto state = makeState();
    const QString chosen = makeFolderWithNotes({QStringLiteral("Chosen")});
    const QString meanwhile = makeFolderWithNotes({QStringLiteral("Meanwhile")});
    AppState *raw = state.get();
    state->setOpenPanel([&](const AppState::OpenPanelRequest &) {
        // Work that the panel's event loop lets run.
        raw->store().setFolder(meanwhile);
        // A second request while the panel is open must return without opening another. This panel
        // calls changeNotesFolder() itself, so opening it again would recurse without end.
        raw->changeNotesFolder();
        return QStringList {chosen};
    });

    state->changeNotesFolder();

    EXPECT_EQ(state->store().folderURL(), meanwhile);
    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral("/Untitled.txt")));
    EXPECT_NE(state->notice(), QStringLiteral("Папка заметок: ") + chosen);
}

// An empty list stands for a cancelled panel. Both users of the panel are tried, and neither may
// touch the folder or the tabs.
TEST(AppStateFolderChange, ACancelledPanelChangesNothing)
{
    writeNote(QStringLiteral("Here.txt"), "Here", 5);
    const auto state = makeState();
    const QString before = state->store().folderURL();
    state->setOpenPanel([](const AppState::OpenPanelRequest &) { return QStringList(); });
    state->changeNotesFolder();
    state->openFilePanel();
    EXPECT_EQ(state->store().folderURL(), before);
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Here")});
}

TEST(AppStateFolderChange, TheFilePanelOpensEveryChosenFileAndTheLastIsActive)
{
    const auto state = makeState();
    const QString folder = TestEnvironment::scratch();
    QStringList paths;
    for (const char *name : {"a.txt", "b.txt"}) {
        paths.append(folder + u'/' + QLatin1StringView(name));
        QFile(paths.last()).open(QIODevice::WriteOnly);
    }
    AppState::OpenPanelRequest request;
    state->setOpenPanel([&](const AppState::OpenPanelRequest &r) {
        request = r;
        return paths;
    });
    state->openFilePanel();
    // The reverse of the folder request: files, no folders, and more than one allowed.
    EXPECT_TRUE(request.chooseFiles && !request.chooseFolders && request.multipleSelection);
    EXPECT_EQ(tabTitles(*state), (QStringList {QStringLiteral("Untitled"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(state->activeTab(), state->tabs().last());
}

// The edit is still unsaved when the reset begins. It must be written to the chosen folder before
// the store moves on, or it would be lost or land in the default folder.
TEST(AppStateFolderChange, ResettingWritesTheOpenNoteFirstThenShowsTheDefaultFoldersNewestNote)
{
    writeNote(QStringLiteral("Default.txt"), "Default", 5);
    const auto state = makeState();
    const QString chosen = makeFolderWithNotes({QStringLiteral("Chosen")});
    state->setOpenPanel(choosing(chosen));
    state->changeNotesFolder();
    TestEditor editor(*state);
    editor.type(QStringLiteral("Chosen, edited"));

    state->resetNotesFolder();

    // Written, and renamed after its new title on the way out.
    EXPECT_EQ(readFile(chosen + QStringLiteral("/Chosen, edited.txt")), QByteArray("Chosen, edited"));
    EXPECT_EQ(state->store().folderURL(), notesFolder());
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Default")});
    EXPECT_EQ(state->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(state->notice(), QStringLiteral("Папка заметок сброшена на стандартную"));
}

// The chosen folder is replaced by a file of the same name, so the open
// note cannot be written.
TEST(AppStateFolderChange, ResettingStopsWhenTheOpenNoteCannotBeWritten)
{
    writeNote(QStringLiteral("Default.txt"), "Default", 5);
    const auto state = makeState();
    // Uses a subfolder, so that it can be renamed away and a file put in its place.
    const QString chosen = makeFolderWithNotes({QStringLiteral("Chosen")}) + QStringLiteral("/inner");
    ASSERT_TRUE(QDir().mkpath(chosen));
    writeFile(chosen + QStringLiteral("/Chosen.txt"), "Chosen");
    state->setOpenPanel(choosing(chosen));
    state->changeNotesFolder();
    TestEditor editor(*state);
    editor.type(QStringLiteral("unsaved"));
    // The folder has to move first, as a file cannot be created where a folder stands. Afterwards
    // no path below `chosen` can be opened, whatever rights the user running the test has.
    ASSERT_TRUE(QDir().rename(chosen, chosen + QStringLiteral(".away")));
    writeFile(chosen, "in the way");

    state->resetNotesFolder();

    // The failed write leaves everything as it was: the same folder, the typed text in the editor,
    // still marked dirty.
    EXPECT_EQ(state->store().folderURL(), chosen);
    EXPECT_EQ(editor.text(), QStringLiteral("unsaved"));
    EXPECT_TRUE(state->isDirty());
    // Stops the test when there is no notice, because the next line reads through the optional,
    // which is undefined when it is empty.
    ASSERT_TRUE(state->notice());
    EXPECT_TRUE(state->notice()->startsWith(u"Не удалось сохранить: ")) << state->notice()->toStdString();
}

} // namespace
