/*
 * Runs an AppState against real files that change on disk behind its back, and checks where the
 * text in the editor ends up. The usual path is to write a file, build a state, attach a
 * TestEditor, perhaps type, change the disk, and then wait until the effect shows. Text without
 * edits gives way to the version on disk, while typed text is put into a conflict copy or stays in
 * the editor as dirty. The thresholds passed to makeState decide whether the autosave or the
 * store's rescan acts first, so they are part of what a test means. Tests that need failing writes
 * swap AtomicWriter's rename function and put it back through a scope guard.
 */
#include "AppTestSupport.h"

#include "store/AtomicWriter.h"
#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <cstdio>
#include <cstring>

using namespace AppTestSupport;
using FileFixtures::readFile;
using FileFixtures::writeFile;

namespace {

// Saves as many editors do: the bytes go to a neighbour named path + ".new", which is then renamed
// over the target. A reader of the path finds the old or the new content, never half of it, and
// the path afterwards names a different file than before.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // Closing flushes QFile's buffer. Renaming before that could put a file at the path that does
    // not have its bytes yet.
    file.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

// Covers both outcomes for a plain file in one run: "second" arrives while nothing is edited and
// replaces the text, "third" arrives over an edit and gives only a notice.
TEST(AppStateExternalChanges, AnOutsideSaveReloadsACleanFileAndWarnsADirtyOne)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.autosaveDelay = std::chrono::seconds(30); // the edit below stays unwritten
    const auto state = makeState(thresholds);
    const QString path = TestEnvironment::scratch() + QStringLiteral("/watched.txt");
    replaceFile(path, "first");
    state->openFile(path);
    TestEnvironment::spin(200); // past the window of the state's own writes

    replaceFile(path, "second");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->currentText() == u"second"; }));
    EXPECT_FALSE(state->notice());

    // The edit is made by hand here: the view supplies the text "mine" and editorTextDidChange()
    // reports it. With the autosave 30 seconds away, the file still holds "second" when "third"
    // replaces it.
    TestTextView view(QStringLiteral("mine"));
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    replaceFile(path, "third");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    // notice() is an optional. Comparing it with a string is false when it is empty, so this one
    // check covers both presence and wording.
    EXPECT_EQ(state->notice(), QStringLiteral("Файл изменён снаружи — ваша версия будет сохранена поверх"));
}

// Nothing was typed here, so the tab can simply close. The other tab has to be open beforehand, or
// there would be nothing to switch to.
TEST(AppStateExternalChanges, TheActiveNoteDeletedOutsideClosesItsTab)
{
    writeNote(QStringLiteral("Stays.txt"), "Stays", 50);
    const QString doomed = writeNote(QStringLiteral("Goes.txt"), "Goes", 10);
    const auto state = makeState();
    // The last argument of writeNote decides the order: Goes (10) comes before Stays (50). Goes is
    // therefore the first tab, and the last note in the store is Stays, opened here as the second
    // tab. The next line makes Goes active again.
    state->openNote(state->store().notes().last().id);
    state->activateTab(state->tabs().first()->id());
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Goes"));

    QFile::remove(doomed);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->tabs().size() == 1; }));
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Stays"));
    EXPECT_EQ(state->notice(), QStringLiteral("Файл заметки удалён снаружи"));
}


// The autosave waits long enough for the store's rescan to come first.
AppState::Thresholds slowAutosave()
{
    // Starts from the small thresholds and lengthens two. The 1500 ms leave the rescan time to
    // find an outside change while typed text is still unwritten, and the 30 second lifetime keeps
    // a notice up until the test has read it.
    AppState::Thresholds t = smallThresholds();
    t.autosaveDelay = std::chrono::milliseconds(1500);
    t.noticeLifetime = std::chrono::seconds(30);
    return t;
}

// The notes in the notes folder whose names begin with `prefix`.
QStringList notesStartingWith(const QString &prefix)
{
    // Looks at the top level of the notes folder and returns bare file names, so callers put the
    // folder in front before reading. A copy written into a subfolder would not be counted.
    return QDir(notesFolder()).entryList({prefix + u'*'}, QDir::Files, QDir::Name);
}

// Waits on the editor's text rather than on the state, so the reload must have reached the view.
// No notice is due, because no typed text was at stake.
TEST(AppStateExternalChanges, ACleanNoteRewrittenOutsideIsReloadedSilently)
{
    const QString path = writeNote(QStringLiteral("Clean.txt"), "Clean", 100);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    writeFile(path, "Clean, and changed elsewhere");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"Clean, and changed elsewhere"; }));
    EXPECT_FALSE(state->notice());
    EXPECT_FALSE(state->isDirty());
}

// The note keeps the outside version and the typed one moves to a new file beside it. The test
// checks the name of the copy, its content, the notice, and that nothing remains to be saved.
TEST(AppStateExternalChanges, UnsavedTextOfANoteChangedOutsideIsSetAsideAsAConflictCopy)
{
    const QString path = writeNote(QStringLiteral("Dirty.txt"), "Dirty", 100);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    editor.type(QStringLiteral("Dirty, my version"));
    writeFile(path, "Dirty, their version");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"Dirty, their version"; }));

    const QStringList copies = notesStartingWith(QStringLiteral("Dirty (conflict "));
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QFileInfo(copies[0]).completeBaseName();
    // "Dirty (conflict " is 16 characters long, so the stamp starts at index 16, and "yyyy-MM-dd
    // HH-mm" takes 16 characters more. What is left is the closing bracket, checked below.
    const QDateTime stamp = QDateTime::fromString(copy.mid(16, 16), QStringLiteral("yyyy-MM-dd HH-mm"));
    EXPECT_TRUE(copy.endsWith(u')') && stamp.isValid()) << copy.toStdString();
    // The stamp has no seconds, so it can lie up to a minute behind the clock even when the copy
    // was made just now. Two minutes leave room for that and for a slow run.
    EXPECT_LE(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Dirty, my version");
    EXPECT_EQ(state->notice(), QStringLiteral("Заметка изменена снаружи — ваша версия сохранена как «%1»").arg(copy));
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(state->activeTab()->isDirty());

    // The autosave that was pending for the user's text does not run.
    TestEnvironment::spin(1700);
    // The wait before this is 200 ms longer than the 1500 ms autosave delay. A save still pending
    // for the typed text would have overwritten the note by now.
    EXPECT_EQ(readFile(path), "Dirty, their version");
}

// If the copy fails, the editor is the last place that holds the typed text. The state must then
// neither load the outside version nor close the tab, whether the note was rewritten or deleted.
TEST(AppStateExternalChanges, WhenNoConflictCopyCanBeWrittenTheUnsavedTextStays)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> change;
        QString notice;
    };
    // The notices differ because the situations do: a rewritten note still has a file that a later
    // save can go over, a deleted one has none.
    const Case cases[] = {
        {"rewritten", [](const QString &path) { writeFile(path, "their words"); },
         QStringLiteral("Файл изменён снаружи — ваша версия будет сохранена поверх")},
        {"deleted", [](const QString &path) { QFile::remove(path); },
         QStringLiteral("Файл заметки удалён снаружи — вашу версию сохранить не удалось, она осталась в редакторе")},
    };
    // Every write of a conflict copy fails at its last step.
    const auto previousRename = AtomicWriter::testing::setRenameFunction([](const char *from, const char *to) {
        // The target name picks out conflict copies. Other renames go through to the system, so
        // ordinary saves still work while the hook is installed.
        if (std::strstr(to, " (conflict ")) {
            errno = ENOSPC;
            return -1;
        }
        return ::rename(from, to);
    });
    // The replaced function outlives the test unless it is put back. The guard also runs when an
    // ASSERT leaves the test early, so later tests get the real rename.
    const auto restoreRename = qScopeGuard([&] { AtomicWriter::testing::setRenameFunction(previousRename); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeNote(QStringLiteral("Mine.txt"), "n", 100);
        const auto state = makeState(slowAutosave());
        TestEditor editor(*state);
        // Taken before the change and compared afterwards: an equal generation shows that no text
        // was loaded in between, which equal text alone would not prove.
        const qint64 generation = state->loadGeneration();
        const QUuid tabID = state->activeTab()->id();
        editor.type(QStringLiteral("my words"));
        c.change(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));

        EXPECT_EQ(state->notice(), c.notice);
        EXPECT_EQ(state->loadGeneration(), generation);
        EXPECT_EQ(state->activeTabID(), tabID);
        EXPECT_EQ(editor.text(), QStringLiteral("my words"));
        EXPECT_TRUE(state->isDirty());
        EXPECT_TRUE(state->activeTab()->isDirty());
        // Clears the note for the next case. After the "deleted" case the file is already gone and
        // the call does nothing.
        QFile::remove(path);
    }
}

// The tab cannot stay on a note that no longer exists, so the wait is for the active title to
// change. By then the typed text must be in a copy and nothing may be dirty.
TEST(AppStateExternalChanges, UnsavedTextOfTheActiveNoteDeletedOutsideIsKeptAsACopy)
{
    const QString doomed = writeNote(QStringLiteral("Doomed.txt"), "Doomed", 10);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Doomed"));
    editor.type(QStringLiteral("Doomed, but typed on"));
    QFile::remove(doomed);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->activeTab()->title() != u"Doomed"; }));

    const QStringList copies = notesStartingWith(QStringLiteral("Doomed (conflict "));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Doomed, but typed on");
    // The notice names the copy without ".txt". completeBaseName() cuts off just the last suffix,
    // which gives the same form.
    EXPECT_EQ(state->notice(), QStringLiteral("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                                   .arg(QFileInfo(copies[0]).completeBaseName()));
    EXPECT_FALSE(tabTitles(*state).contains(QStringLiteral("Doomed")));
    EXPECT_FALSE(state->isDirty());
}

// The deleted note sits in a background tab without edits. Its tab goes, the active one is
// untouched, and the user is not told.
TEST(AppStateExternalChanges, ATabOfAnotherNoteDeletedOutsideGoesWithoutANotice)
{
    const QString other = writeNote(QStringLiteral("Other.txt"), "Other", 50);
    writeNote(QStringLiteral("Active.txt"), "Active", 10);
    const auto state = makeState(slowAutosave());
    state->openNote(state->store().notes().last().id);
    state->activateTab(state->tabs().first()->id());
    ASSERT_EQ(tabTitles(*state), (QStringList {QStringLiteral("Active"), QStringLiteral("Other")}));
    QFile::remove(other);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->tabs().size() == 1; }));
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Active"));
    EXPECT_FALSE(state->notice());
}

// Outside programs save in different ways, and each must lead to a reload. A replacement puts
// another file at the path, while an append goes on in the same file.
TEST(AppStateExternalChanges, TheOpenFileChangedOutsideIsReloadedWhenClean)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> change;
        QByteArray after;
    };
    const Case cases[] = {
        {"replaced atomically", [](const QString &path) { replaceFile(path, "replaced"); }, "replaced"},
        {"appended in place",
         [](const QString &path) {
             // The QFile is closed, and its buffer written, when the lambda returns. "first" plus
             // " and more" gives the expected "first and more".
             QFile file(path);
             file.open(QIODevice::Append);
             file.write(" and more");
         },
         "first and more"},
        {"rewritten in place", [](const QString &path) { writeFile(path, "rewritten"); }, "rewritten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/watched.txt"), "first");
        const auto state = makeState(slowAutosave());
        TestEditor editor(*state);
        state->openFile(path);
        TestEnvironment::spin(200);
        c.change(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == QString::fromUtf8(c.after); }));
        EXPECT_FALSE(state->notice());
    }
}

// Unlike a deleted note, a deleted file keeps its tab and its text. The state becomes dirty
// although nobody typed, because the text now exists in memory alone.
TEST(AppStateExternalChanges, TheOpenFileDeletedOutsideKeepsItsTextAndIsWrittenAgain)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/gone.txt"), "kept");
    const auto state = makeState(smallThresholds());
    TestEditor editor(*state);
    state->openFile(path);
    TestEnvironment::spin(200);
    QFile::remove(path);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    EXPECT_EQ(state->notice(), QStringLiteral("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
    EXPECT_TRUE(state->isDirty());
    EXPECT_TRUE(state->activeTab()->isDirty());
    EXPECT_EQ(editor.text(), QStringLiteral("kept"));
    // The state does not bring the file back by itself. The typing below is what makes the
    // autosave write it again.
    EXPECT_FALSE(QFileInfo::exists(path));

    editor.type(QStringLiteral("kept, and more"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return readFile(path) == "kept, and more"; }));
}

// The state must tell its own save from one that follows shortly after. Ignoring whatever happens
// within the window would lose the text "theirs".
TEST(AppStateExternalChanges, RightAfterTheProgramsOwnWriteOnlyThatWriteIsIgnored)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.ownWriteWindow = std::chrono::milliseconds(1500);
    // All three delays are shorter than the 1500 ms window, so the outside save starts early,
    // midway and late inside it.
    for (const int delay : {200, 600, 1000}) {
        SCOPED_TRACE(delay);
        const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/own.txt"), "loaded");
        const auto state = makeState(thresholds);
        TestEditor editor(*state);
        state->openFile(path);
        editor.type(QStringLiteral("mine"));
        // Saves at once instead of waiting for the autosave, which fixes the moment from which the
        // delay counts. The generation is read after it, so the comparison covers just the time
        // following the save.
        ASSERT_TRUE(state->flushCore(false));
        const qint64 generation = state->loadGeneration();
        TestEnvironment::spin(delay); // the checks after the state's own write find nothing to do
        EXPECT_EQ(state->loadGeneration(), generation);
        EXPECT_EQ(editor.text(), QStringLiteral("mine"));

        replaceFile(path, "theirs");
        EXPECT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"theirs"; }));
        EXPECT_FALSE(state->isDirty());
    }
}

// The rescan does not come within the test: only the state's own look at
// the file can tell that another program saved it.
AppState::Thresholds noRescan()
{
    // Both sync times are set to a minute while the autosave comes after 300 ms, so the save is
    // reached long before a rescan could report the change.
    AppState::Thresholds t = smallThresholds();
    t.autosaveDelay = std::chrono::milliseconds(300);
    t.noticeLifetime = std::chrono::seconds(30);
    t.store.sync = std::chrono::seconds(60);
    t.store.syncAtLatest = std::chrono::seconds(60);
    return t;
}

// The autosave is about to write "Plan, mine" over a file it did not last see. It has to look at
// the disk first, set the typed text aside and load "Plan, theirs".
TEST(AppStateExternalChanges, AnOutsideSaveTheRescanHasNotSeenIsNotOverwrittenByTheAutosave)
{
    const QString path = writeNote(QStringLiteral("Plan.txt"), "Plan", 100);
    const auto state = makeState(noRescan());
    TestEditor editor(*state);
    editor.type(QStringLiteral("Plan, mine"));
    writeFile(path, "Plan, theirs");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));

    EXPECT_EQ(readFile(path), "Plan, theirs");
    const QStringList copies = notesStartingWith(QStringLiteral("Plan (conflict "));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Plan, mine");
    EXPECT_EQ(state->notice(), QStringLiteral("Заметка изменена снаружи — ваша версия сохранена как «%1»")
                                   .arg(QFileInfo(copies[0]).completeBaseName()));
    EXPECT_EQ(editor.text(), QStringLiteral("Plan, theirs"));
    EXPECT_FALSE(state->isDirty());

    // Typed on the outside version, the text is written as usual.
    editor.type(QStringLiteral("Plan, theirs, and mine"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return readFile(path) == "Plan, theirs, and mine"; }));
    // Still one copy: the second save started from the version on disk, so it was no conflict.
    EXPECT_EQ(notesStartingWith(QStringLiteral("Plan (conflict ")).size(), 1);
}

// Renaming the folder takes the note's path away, which the state treats as a deletion. The copy
// cannot go beside the note, as Work no longer exists, so it is looked for at the top of the notes
// folder.
TEST(AppStateExternalChanges, UnsavedTextOfANoteWhoseFolderWasRenamedOutsideGoesIntoTheRoot)
{
    QDir().mkpath(notesFolder() + QStringLiteral("/Work"));
    writeNote(QStringLiteral("Work/Plan.txt"), "Plan", 10);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Plan"));
    editor.type(QStringLiteral("Plan, typed on"));
    ASSERT_TRUE(QDir(notesFolder()).rename(QStringLiteral("Work"), QStringLiteral("Archive")));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));

    const QStringList copies = notesStartingWith(QStringLiteral("Plan (conflict "));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Plan, typed on");
    EXPECT_EQ(state->notice(), QStringLiteral("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                                   .arg(QFileInfo(copies[0]).completeBaseName()));
    EXPECT_FALSE(state->isDirty());
}

// Set for the hook below: conflict copies inside this folder cannot be written.
QString g_failingFolder;

// Stands in for rename and fails for conflict copies whose path begins with g_failingFolder,
// subfolders included. The folder is encoded the same way as file names, so bytes are compared
// with bytes. With "/nowhere", which no target here begins with, everything goes through.
int failConflictCopiesInFolder(const char *from, const char *to)
{
    const QByteArray target(to);
    if (target.startsWith(QFile::encodeName(g_failingFolder)) && target.contains(" (conflict ")) {
        errno = ENOSPC;
        return -1;
    }
    return ::rename(from, to);
}

// The note is gone and its copy fails, so the typed text exists in the editor alone. Until a copy
// succeeds, the state must hold on to this tab.
TEST(AppStateExternalChanges, UnsavedTextWithNoFileToGoToIsNotSafeUntilACopyIsWritten)
{
    writeNote(QStringLiteral("Other.txt"), "Other", 100);
    const QString doomed = writeNote(QStringLiteral("Doomed.txt"), "Doomed", 10);
    g_failingFolder = notesFolder();
    const auto previousRename = AtomicWriter::testing::setRenameFunction(failConflictCopiesInFolder);
    const auto restoreRename = qScopeGuard([&] { AtomicWriter::testing::setRenameFunction(previousRename); });
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    // Opens a second tab, since leaving could not be tried without somewhere to go, and then
    // returns to Doomed before the typing starts.
    state->openNote(state->store().notes().last().id);
    state->activateTab(state->tabs().first()->id());
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Doomed"));
    editor.type(QStringLiteral("Doomed, but typed on"));
    QFile::remove(doomed);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    const QUuid doomedTab = state->activeTab()->id();

    // Leaving the text is refused, whichever way.
    for (const auto &leave : std::initializer_list<std::function<void()>> {
             [&] { state->activateTab(state->tabs().last()->id()); }, [&] { state->closeTab(doomedTab); },
             [&] { state->cycleTab(1); }}) {
        // The notice of the deletion, or of the previous attempt, would otherwise satisfy the
        // check below. Cleared first, it must come from this attempt.
        state->clearNotice();
        leave();
        EXPECT_EQ(state->activeTabID(), doomedTab);
        EXPECT_TRUE(state->notice() && state->notice()->startsWith(u"Не удалось сохранить: "));
        EXPECT_TRUE(state->isDirty());
    }

    // Once a copy can be written, the next autosave writes it, and the tab
    // goes on with the copy.
    AtomicWriter::testing::setRenameFunction(previousRename);
    editor.type(QStringLiteral("Doomed, but typed on and on"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
    const QStringList copies = notesStartingWith(QStringLiteral("Doomed (conflict "));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Doomed, but typed on and on");
    // The title follows the text, while the file keeps its conflict name. Further typing lands in
    // that same file, as the last check shows.
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Doomed, but typed on and on"));
    editor.type(QStringLiteral("Doomed, but typed on and on, and more"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Doomed, but typed on and on, and more");
}

// At exit there is no later autosave to rely on, so terminate() must find a place for text that
// flushCore() could not write, and the next start must tell the user where it is.
TEST(AppStateExternalChanges, AtTheEndATextThatCannotBeWrittenIsKeptAsACopy)
{
    struct Case
    {
        const char *name;
        bool noteTab;
        QString copyPrefix;
    };
    const Case cases[] = {
        // The file's folder is gone; the notes root takes the copy.
        {"file tab", false, QStringLiteral("gone (conflict ")},
        // The note is gone and no copy can be written in the notes folder:
        // the program's data folder takes it.
        {"note tab", true, QStringLiteral("Doomed (conflict ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = TestEnvironment::scratch() + QStringLiteral("/Files");
        const QString file = writeFile(folder + QStringLiteral("/gone.txt"), "gone");
        const QString doomed = writeNote(QStringLiteral("Doomed.txt"), "Doomed", 10);
        // For the note tab, copies in the notes folder fail, which forces the fallback to the data
        // folder. For the file tab "/nowhere" blocks nothing, so the notes folder takes the copy.
        g_failingFolder = c.noteTab ? notesFolder() : QStringLiteral("/nowhere");
        const auto previousRename = AtomicWriter::testing::setRenameFunction(failConflictCopiesInFolder);
        const auto restoreRename = qScopeGuard([&] { AtomicWriter::testing::setRenameFunction(previousRename); });
        auto state = makeState(slowAutosave());
        TestEditor editor(*state);
        if (!c.noteTab)
            state->openFile(file);
        editor.type(QStringLiteral("typed at the end"));
        if (c.noteTab) {
            QFile::remove(doomed);
            ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
        } else {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }

        // The window flushes before its views go; the end comes after.
        EXPECT_FALSE(state->flushCore(false));
        // From here the state has no view to read from. The copy checked below must come from the
        // text the state kept itself.
        state->findModel().setTextView(nullptr);
        // The capture has to start before terminate(), because the line saying where the text went
        // is written to stderr during that call.
        testing::internal::CaptureStderr();
        state->terminate();
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        const QString keptIn = c.noteTab ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                         : notesFolder();
        const QStringList copies = QDir(keptIn).entryList({c.copyPrefix + u'*'}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = keptIn + u'/' + copies[0];
        EXPECT_EQ(readFile(copy), "typed at the end");
        EXPECT_TRUE(log.contains(u"Mossvane: unsaved text kept in " + copy)) << log.toStdString();

        // The next start says where the text went: the note by its title, a
        // file elsewhere by its path; the start after it says nothing.
        state.reset();
        // The copy of the file lies in the notes folder and so counts as a note, named by its
        // title "typed at the end". The copy in the data folder is no note and is named by its
        // full path.
        const QString told = c.noteTab ? u"Текст, не сохранённый при выходе, — в файле " + copy
                                       : QStringLiteral("Текст, не сохранённый при выходе, — в заметке "
                                                        "«typed at the end»");
        // Both lines build a state of their own that ends with the statement, so they act as two
        // starts in a row. Their order matters: the first uses up the message.
        EXPECT_EQ(makeState(slowAutosave())->notice(), told);
        EXPECT_NE(makeState(slowAutosave())->notice(), told);
        QFile::remove(copy);
        QFile::remove(doomed);
    }
}

// Another program rewrites the open note at random moments while the user
// types. Neither program's text may be lost: each time the other program
// comes back, the note holds its last version or the user's text typed on
// it; every text the user typed reached the note (where the other program
// found it before writing over it) or a conflict copy.
TEST(AppStateExternalChanges, ChurnLosesNeitherTypedTextNorOutsideVersions)
{
    const QString path = writeNote(QStringLiteral("Shared.txt"), "start", 100);
    AppState::Thresholds thresholds = smallThresholds();
    // Autosave, rescan and outside writes are all set to fractions of a second, so they overlap in
    // many different orders within the four seconds.
    thresholds.autosaveDelay = std::chrono::milliseconds(60);
    thresholds.store.sync = std::chrono::milliseconds(50);
    thresholds.store.syncAtLatest = std::chrono::milliseconds(200);
    const auto state = makeState(thresholds);
    TestEditor editor(*state);

    // The space after the version matters: without it "outside 12" would pass as typing on top of
    // "outside 1". Typed text is always added as " k" and a number.
    const auto holdsVersion = [](const QString &text, const QString &version) {
        return text == version || text.startsWith(version + u' ');
    };
    QString outside = QStringLiteral("start");
    int outsideWrites = 0;
    QStringList typedTexts;
    QStringList onDisk; // every text found in the note or a conflict copy
    // The fixed seed repeats the same sequence of draws. The interleaving still varies from run to
    // run, because the loop is steered by the clock.
    std::mt19937 random(18);
    QElapsedTimer clock;
    clock.start();
    qint64 nextOutside = 100;
    int keystroke = 0;
    while (clock.elapsed() < 4000) {
        if (clock.elapsed() >= nextOutside) {
            // Read before the other program writes, since this is the last chance to see what the
            // state had saved in the note. The text is kept for the final check.
            const QString found = QString::fromUtf8(readFile(path));
            EXPECT_TRUE(holdsVersion(found, outside)) << outside.toStdString() << " became " << found.toStdString();
            onDisk.append(found);
            outside = QStringLiteral("outside %1").arg(++outsideWrites);
            writeFile(path, outside.toUtf8());
            // The gaps average 215 ms, which gives some fifteen to twenty writes in four seconds.
            // The later check for more than 10 fails a run too slow to have tested much.
            nextOutside = clock.elapsed() + std::uniform_int_distribution<int>(30, 400)(random);
        }
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            // Typing extends whatever the editor shows at that moment, for example "outside 3" to
            // "outside 3 k7". A reload in between therefore changes what the next keystroke builds
            // on.
            const QString typed = editor.text() + QStringLiteral(" k%1").arg(++keystroke);
            typedTexts.append(typed);
            editor.type(typed);
        }
        TestEnvironment::spin(std::uniform_int_distribution<int>(5, 40)(random));
    }
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
    TestEnvironment::spin(500); // the last rescan
    EXPECT_TRUE(holdsVersion(QString::fromUtf8(readFile(path)), outside));
    EXPECT_GT(outsideWrites, 10);

    // The pattern matches the note itself as well as its conflict copies, which adds the final
    // state of the folder to the texts seen along the way.
    for (const QString &name : QDir(notesFolder()).entryList({QStringLiteral("Shared*")}, QDir::Files))
        onDisk.append(QString::fromUtf8(readFile(notesFolder() + u'/' + name)));
    // Each keystroke's text is on disk, or grew into a later text that is.
    for (const QString &typed : std::as_const(typedTexts)) {
        // A prefix is enough, because a text may have grown before it was saved: "start k1" counts
        // as kept when "start k1 k2" is found.
        EXPECT_TRUE(std::any_of(onDisk.cbegin(), onDisk.cend(), [&](const QString &text) {
            return text.startsWith(typed);
        })) << typed.toStdString();
    }
}

} // namespace
