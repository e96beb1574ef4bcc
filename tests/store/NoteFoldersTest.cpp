/*
 * Exercises how NoteStore creates, renames and deletes subfolders and moves notes between them,
 * using real files and directories. Where a test starts from existing notes, they are written
 * before the store is built, so that its first scan picks them up. The store's lists are then
 * compared with the disk, because the two can drift apart until a rescan. Report and log listeners
 * are attached after construction and before the call under test, so what they count comes from
 * that call alone.
 */
#include "NotesFolderFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace NotesFolderFixture;
using FileFixtures::readFile;
using TestEnvironment::waitUntil;

namespace {

// Reads the directory directly, so it can disagree with store.folders(). Hidden folders are left
// out because QDir::Hidden is not passed, and QDir::Name orders by plain string comparison.
QStringList foldersOnDisk()
{
    return QDir(notesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(NoteFolders, CreatingCleansTheNameAndNeverListsAFolderTwice)
{
    NoteStore store;
    // The steps share one store, so a row lists the folders of earlier rows too. The last two rows
    // type names that already exist, one of them in the other Unicode spelling, and must leave the
    // list as it was.
    const struct
    {
        QString typed;
        QStringList folders;
    } steps[] = {
        {QString(), {}},
        {QStringLiteral("   "), {QStringLiteral("Untitled")}},
        {QStringLiteral("a/b"), {QStringLiteral("a-b"), QStringLiteral("Untitled")}},
        {QStringLiteral("Caf\u00E9"), {QStringLiteral("a-b"), QStringLiteral("Caf\u00E9"), QStringLiteral("Untitled")}},
        {QStringLiteral("Cafe\u0301"), {QStringLiteral("a-b"), QStringLiteral("Caf\u00E9"), QStringLiteral("Untitled")}},
        {QStringLiteral("a-b"), {QStringLiteral("a-b"), QStringLiteral("Caf\u00E9"), QStringLiteral("Untitled")}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        store.createFolder(step.typed);
        EXPECT_EQ(store.folders(), step.folders);
        // The store may order folders differently from the directory listing, so the expectation
        // is sorted again with the comparison that foldersOnDisk() uses.
        QStringList sorted = step.folders;
        sorted.sort();
        EXPECT_EQ(foldersOnDisk(), sorted);
    }
}

TEST(NoteFolders, CreatingAFolderStillListedButDeletedOutsideMakesItAgain)
{
    NoteStore store;
    store.createFolder(QStringLiteral("Caf\u00E9"));
    ASSERT_TRUE(QDir(notesFolder()).rmdir(QStringLiteral("Caf\u00E9")));
    ASSERT_EQ(store.folders(), QStringList {QStringLiteral("Caf\u00E9")}); // not rescanned yet

    // Typing the decomposed spelling must bring back the folder under its listed, composed name. A
    // folder created from the typed text would have other bytes in its name and fail the disk
    // check below.
    store.createFolder(QStringLiteral("Cafe\u0301"));
    EXPECT_EQ(foldersOnDisk(), QStringList {QStringLiteral("Caf\u00E9")});
    store.syncFromDisk();
    EXPECT_EQ(store.folders(), QStringList {QStringLiteral("Caf\u00E9")});
}

TEST(NoteFolders, ANewFolderIsWatched)
{
    NoteStore store;
    store.createFolder(QStringLiteral("Work"));
    // The note is written into the subfolder and syncFromDisk() is not called, so the store has to
    // notice the change by itself.
    writeNote(QStringLiteral("Work/From elsewhere.txt"), "From elsewhere");
    EXPECT_TRUE(waitUntil([&] { return noteNamed(store, QStringLiteral("Work/From elsewhere.txt")).has_value(); }));
}

TEST(NoteFolders, RenamingMovesItsNotesAlongAndSkipsNamesInUse)
{
    writeNote(QStringLiteral("Work/A.txt"), "A");
    writeNote(QStringLiteral("Work/B.txt"), "B");
    writeNote(QStringLiteral("Root.txt"), "Root");
    QDir().mkpath(notesFolder() + u"/Other");
    NoteStore store;
    // A copy by value, since the renames below change the store's own list.
    const QList<Note> before = store.notes();

    // Refused are the folder's own name, an empty name and the name of another listed folder.
    for (const QString &refused : {QStringLiteral("Work"), QString(), QStringLiteral("Other")})
        store.renameFolder(QStringLiteral("Work"), refused);
    EXPECT_EQ(store.notes(), before);
    EXPECT_EQ(foldersOnDisk(), QStringList({QStringLiteral("Other"), QStringLiteral("Work")}));

    store.renameFolder(QStringLiteral("Work"), QStringLiteral("Archive"));

    EXPECT_EQ(store.folders(), QStringList({QStringLiteral("Archive"), QStringLiteral("Other")}));
    EXPECT_EQ(foldersOnDisk(), store.folders());
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(store.notes().size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const Note &was = before.at(i);
        const Note &now = store.notes().at(i);
        EXPECT_EQ(now.id, was.id);
        EXPECT_EQ(now.title, was.title);
        // Notes of the renamed folder change only their folder and path, for example Work/A.txt to
        // Archive/A.txt. A note elsewhere must stay equal in every compared field.
        if (was.folder == QStringLiteral("Work")) {
            EXPECT_EQ(now.folder, QStringLiteral("Archive"));
            EXPECT_EQ(now.url, notesFolder() + u"/Archive/" + QFileInfo(was.url).fileName());
        } else {
            EXPECT_EQ(now, was);
        }
    }
    const QUuid a = noteNamed(store, QStringLiteral("Archive/A.txt"))->id;
    // Saving by id shows that the store now writes to the new path. A path left over from before
    // the rename would miss Archive/A.txt.
    store.save(QStringLiteral("A\nsaved after the rename"), a);
    EXPECT_EQ(readFile(notesFolder() + u"/Archive/A.txt"), "A\nsaved after the rename");

    // Blank text is not treated like the empty string refused above: it is cleaned to "Untitled"
    // and the rename goes ahead.
    store.renameFolder(QStringLiteral("Archive"), QStringLiteral("   "));
    EXPECT_EQ(store.folders(), QStringList({QStringLiteral("Other"), QStringLiteral("Untitled")}));
    EXPECT_EQ(fileName(store.note(a)), u"A.txt");
    EXPECT_EQ(store.note(a)->folder, QStringLiteral("Untitled"));
}

TEST(NoteFolders, ARenameOntoANameTakenOnDiskIsLoggedAndOverwritesNothing)
{
    writeNote(QStringLiteral("Work/A.txt"), "A");
    NoteStore store;
    const QList<Note> before = store.notes();
    // Made by another program after the last rescan.
    writeNote(QStringLiteral("New/Theirs.txt"), "theirs");

    LogCapture log;
    // The store still lists only Work, so its own list shows no clash. The collision comes to
    // light on disk, where New already holds a file.
    store.renameFolder(QStringLiteral("Work"), QStringLiteral("New"));

    EXPECT_EQ(log.lines(QStringLiteral("Kaldry: rename folder failed: ")).size(), 1);
    EXPECT_EQ(store.notes(), before);
    EXPECT_EQ(store.folders(), QStringList({QStringLiteral("Work")}));
    EXPECT_EQ(readFile(notesFolder() + u"/New/Theirs.txt"), "theirs");
    EXPECT_EQ(readFile(notesFolder() + u"/Work/A.txt"), "A");
}

TEST(NoteFolders, DeletingAFolderTrashesItAndReportsItsNotesRemoved)
{
    // Each file contains its own relative path, so the trash check below can tell which file it
    // found.
    for (const char *name : {"Work/One.txt", "Work/Two.txt", "Work/Three.txt", "Root.txt"})
        writeNote(QString::fromLatin1(name), name);
    QDir().mkpath(notesFolder() + u"/Empty");
    NoteStore store;
    Reports reports(store);
    // Collected in the order of store.notes(), because the reported ids are compared as an ordered
    // list.
    QList<QUuid> inWork;
    for (const Note &note : store.notes()) {
        if (note.folder == QStringLiteral("Work"))
            inWork.append(note.id);
    }

    store.deleteFolder(QStringLiteral("Work"));

    EXPECT_EQ(reports.calls, 1);
    EXPECT_TRUE(reports.changed.isEmpty());
    EXPECT_EQ(reports.removed, inWork);
    EXPECT_EQ(store.notes().size(), 1);
    EXPECT_EQ(store.folders(), QStringList({QStringLiteral("Empty")}));
    EXPECT_EQ(readFile(trashed(QStringLiteral("Work/Two.txt"))), "Work/Two.txt");

    store.deleteFolder(QStringLiteral("Empty"));
    // The count stays at one: deleting a folder without notes has no removed note to report.
    EXPECT_EQ(reports.calls, 1);
    EXPECT_TRUE(store.folders().isEmpty());

    // Names that are not listed subfolders, the empty one leading to the
    // notes root itself, are left alone.
    for (const QString &unknown : {QString(), QStringLiteral("Nope"), QStringLiteral("..")})
        store.deleteFolder(unknown);
    EXPECT_EQ(readFile(notesFolder() + u"/Root.txt"), "Root.txt");
    EXPECT_EQ(store.notes().size(), 1);
}

TEST(NoteFolders, AFolderTheTrashRefusesStaysWithItsNotes)
{
    // Has to come before deleteFolder(), which would otherwise succeed and move the folder away.
    makeTrashUnusable();
    writeNote(QStringLiteral("Work/One.txt"), "One");
    NoteStore store;
    Reports reports(store);
    const QList<Note> before = store.notes();

    LogCapture log;
    store.deleteFolder(QStringLiteral("Work"));

    EXPECT_EQ(log.lines(QStringLiteral("Mossvane: move to Trash failed: ")).size(), 1);
    EXPECT_EQ(store.notes(), before);
    EXPECT_EQ(store.folders(), QStringList({QStringLiteral("Work")}));
    EXPECT_EQ(reports.calls, 0);
    EXPECT_EQ(readFile(notesFolder() + u"/Work/One.txt"), "One");
}

TEST(NoteFolders, MovingANoteKeepsItsNameUnlessTakenThere)
{
    writeNote(QStringLiteral("Idea.txt"), "Idea\nmine");
    writeNote(QStringLiteral("Work/Idea.txt"), "Idea\ntheirs");
    writeNote(QStringLiteral("Work/Plan.TXT"), "Plan");
    NoteStore store;
    Reports reports(store);
    // Copies rather than references, because the moves below change the store's notes.
    const Note idea = *noteNamed(store, QStringLiteral("Idea.txt"));
    const Note plan = *noteNamed(store, QStringLiteral("Work/Plan.TXT"));

    LogCapture log;
    store.moveNote(idea.id, QStringLiteral("Work"));
    // Repeating the move must do nothing. The note already lies in Work, so it must not get yet
    // another number.
    store.moveNote(idea.id, QStringLiteral("Work"));
    store.moveNote(plan.id, std::nullopt);
    // No folder has this name, so this call accounts for the single logged failure and leaves the
    // note where the previous move put it.
    store.moveNote(plan.id, QStringLiteral("Gone"));

    EXPECT_EQ(log.lines(QStringLiteral("Kaldry: move note failed: ")).size(), 1);
    const Note movedIdea = *store.note(idea.id);
    EXPECT_EQ(movedIdea.url, notesFolder() + u"/Work/Idea 2.txt");
    EXPECT_EQ(movedIdea.folder, QStringLiteral("Work"));
    EXPECT_EQ(movedIdea.title, u"Idea");
    EXPECT_EQ(readFile(movedIdea.url), "Idea\nmine");
    EXPECT_EQ(readFile(notesFolder() + u"/Work/Idea.txt"), "Idea\ntheirs");
    // The base name is kept but the extension comes out in lower case: Plan.TXT becomes Plan.txt.
    // Moving to std::nullopt means the notes root.
    EXPECT_EQ(store.note(plan.id)->url, notesFolder() + u"/Plan.txt");
    EXPECT_EQ(store.note(plan.id)->folder, std::nullopt);
    EXPECT_EQ(readFile(notesFolder() + u"/Plan.txt"), "Plan");

    store.syncFromDisk();
    // The store's records already match the disk after its own moves, so a rescan has nothing to
    // report as an outside change.
    EXPECT_EQ(reports.calls, 0);
}
