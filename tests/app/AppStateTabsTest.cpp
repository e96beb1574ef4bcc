/*
 * Drives an AppState over real files and settings, to check which tabs a stored session brings
 * back, how opening, cycling and closing move the active tab, and what becomes of the note files
 * behind the tabs. The state restores its session while it is built, so notes and session record
 * are written before makeState is called. Without a usable record it opens the newest note, or
 * makes an Untitled one in an empty folder. Results are read back from the state, the settings,
 * the notes folder and the Trash.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include "app/SessionData.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace AppTestSupport;

namespace {

const QString sessionKey = QStringLiteral("session.v1");

// Takes effect only for a state built afterwards. The index is stored as given, even outside the
// list, which lets a test feed in 7 or -1.
void storeSession(const QList<SessionTab> &tabs, qint64 activeIndex)
{
    SessionData data;
    data.tabs = tabs;
    data.activeIndex = activeIndex;
    UserDefaults::set(sessionKey, data.encode());
}

// A missing record fails the test through EXPECT_TRUE but does not end it, since ASSERT cannot be
// used in a function that returns a value. Missing or undecodable bytes give an empty session, so
// a caller's check of the tab count fails as well.
SessionData storedSession()
{
    const auto stored = UserDefaults::object(sessionKey);
    EXPECT_TRUE(stored);
    return SessionData::decode(stored ? stored->toByteArray() : QByteArray()).value_or(SessionData {});
}

SessionTab notePath(const QString &path)
{
    return SessionTab {path, std::nullopt};
}

// With no active tab this gives an empty string instead of dereferencing null, so a comparison
// fails with a readable message.
QString activeTitle(const AppState &state)
{
    return state.activeTab() ? state.activeTab()->title() : QString();
}

// Notes A to E, E the newest, each with its name as its text.
void writeFiveNotes()
{
    for (int i = 0; i < 5; ++i) {
        const QString name(QChar(u'A' + i));
        // The last argument is larger for older notes: A gets 100 and E gets 96, which makes E the
        // first in the store's list.
        writeNote(name + QStringLiteral(".txt"), name.toUtf8(), 100 - i);
    }
}

void openAllNotesOldestFirst(AppState &state)
{
    // A copy, because it is reversed in place. The store lists the newest note first. E already
    // has a tab from the start, so opening A, B, C, D and E leaves the tabs as E, A, B, C, D, with
    // E active again.
    QList<Note> notes = state.store().notes();
    std::reverse(notes.begin(), notes.end());
    for (const Note &note : notes)
        state.openNote(note.id);
}

TEST(AppStateSession, RestoresTheTabsThatStillExistAndShiftsTheActiveIndex)
{
    struct Case
    {
        qint64 activeIndex;
        const char *active;
    };
    // The stored tabs are A, B, C and A has no file, so B and C move down by one. Index 2 follows
    // C to position 1, and 1 follows B to position 0. Index 0 named the lost A and falls to B, 7
    // is past the end and gives the last tab, -1 gives the first.
    const Case cases[] = {{2, "C"}, {0, "B"}, {1, "B"}, {7, "C"}, {-1, "B"}};
    const QString b = writeNote(QStringLiteral("B.txt"), "B", 20);
    const QString c = writeNote(QStringLiteral("C.txt"), "C", 30);
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.activeIndex);
        // Stored anew on each pass, so that a case does not depend on what the state of the
        // previous pass left under the key.
        storeSession({notePath(notesFolder() + QStringLiteral("/A.txt")), notePath(b), notePath(c)},
                     testCase.activeIndex);
        const auto state = makeState();
        EXPECT_EQ(tabTitles(*state), (QStringList {QStringLiteral("B"), QStringLiteral("C")}));
        EXPECT_EQ(activeTitle(*state), QString::fromLatin1(testCase.active));
        EXPECT_EQ(state->currentText(), QString::fromLatin1(testCase.active));
    }
}

TEST(AppStateSession, FileTabsComeBackOnlyForRegularFilesThatExistUnderTheirWholePath)
{
    const QString folder = TestEnvironment::scratch();
    const QString kept = folder + QStringLiteral("/kept.md");
    QFile(kept).open(QIODevice::WriteOnly);
    const QString fifo = folder + QStringLiteral("/pipe.txt");
    // The FIFO exists under its path, so a test for existence alone would let it through. Opening
    // one for reading blocks until a writer appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A path cut short at a NUL would name the kept file.
    const QByteArray withNul = kept.toUtf8() + QByteArray("\0.bak", 5);
    // Five records, of which one may come back: a missing file, a FIFO, a path with a NUL inside,
    // the kept file, and a record that names neither a note nor a file.
    storeSession({SessionTab {std::nullopt, (folder + QStringLiteral("/gone.txt")).toUtf8()},
                  SessionTab {std::nullopt, fifo.toUtf8()}, SessionTab {std::nullopt, withNul},
                  SessionTab {std::nullopt, kept.toUtf8()}, SessionTab {}},
                 0);
    const auto state = makeState();
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("kept.md")});
    EXPECT_EQ(state->fileTabs().size(), 1);
    EXPECT_FALSE(state->selectedNoteID());
}

TEST(AppStateSession, AnUnreadableRecordRestoresNothingAndIsKept)
{
    writeNote(QStringLiteral("Only.txt"), "Only", 5);
    // This is well-formed JSON, but it has no active index. The comparison of the raw bytes at the
    // end shows that starting with the newest note did not store a new session over it.
    const QByteArray record("{\"tabs\":[{\"notePath\":\"/x.txt\"}]}");
    UserDefaults::set(sessionKey, record);
    const auto state = makeState();
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Only")});
    EXPECT_EQ(UserDefaults::object(sessionKey)->toByteArray(), record);
}

TEST(AppStateSession, ADamagedRecordOfAnotherTypeRestoresNothingAndTheOtherSettingsStand)
{
    writeNote(QStringLiteral("Only.txt"), "Only", 5);
    // A second setting is stored first, to tell one rejected value from a settings file that was
    // dropped as a whole.
    UserDefaults::set(QStringLiteral("showMinimap"), false);
    QFile settings(UserDefaults::filePath());
    ASSERT_TRUE(settings.open(QIODevice::Append));
    // Written straight into the file, in its own notation, because the setter could only produce a
    // well-formed value. The doubled backslashes put escape sequences into the file, not the bytes
    // they name.
    settings.write("session.v1=@Variant(\\0\\0\\0\\t\\0\\x7f\\xff\\xff\\xff)\n");
    // Closing flushes the buffered line to disk before the new state reads the settings.
    settings.close();
    const auto state = makeState();
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Only")});
    EXPECT_FALSE(state->showMinimap());
}

TEST(AppStateTabs, OpeningAgainActivatesTheExistingTab)
{
    writeFiveNotes();
    const auto state = makeState();
    const QUuid newest = state->store().notes().first().id;
    // The newest note already has the starting tab, so the count must stay at one.
    state->openNote(newest);
    EXPECT_EQ(state->tabs().size(), 1);

    const QString folder = TestEnvironment::scratch();
    const QString file = folder + QStringLiteral("/plain.txt");
    QFile(file).open(QIODevice::WriteOnly);
    state->openFile(file);
    // The two spellings agree only once the path is cleaned as text; this test makes no sub folder
    // for the file system to walk through.
    state->openFile(folder + QStringLiteral("/./sub/../plain.txt"));
    EXPECT_EQ(tabTitles(*state), (QStringList {QStringLiteral("E"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(state->activeTab()->source().fileURL(), file);

    // Notes are stored by path and other files by bookmark, which here holds the plain bytes of
    // the path. Index 1 is the file, opened last.
    const SessionData session = storedSession();
    ASSERT_EQ(session.tabs.size(), 2);
    EXPECT_EQ(session.tabs[0].notePath, notesFolder() + QStringLiteral("/E.txt"));
    EXPECT_EQ(session.tabs[1].bookmark, file.toUtf8());
    EXPECT_EQ(session.activeIndex, 1);
}

TEST(AppStateTabs, CyclingWrapsAroundBothWays)
{
    writeFiveNotes();
    const auto state = makeState();
    state->cycleTab(1);
    EXPECT_EQ(activeTitle(*state), QStringLiteral("E")) << "one tab: nothing to cycle";
    // The list runs E, D, C, B, A, so opening its second and third notes gives the tabs E, D, C.
    const QList<Note> notes = state->store().notes();
    state->openNote(notes.at(1).id);
    state->openNote(notes.at(2).id);
    state->activateTab(state->tabs().first()->id());
    state->cycleTab(-1);
    EXPECT_EQ(activeTitle(*state), QStringLiteral("C"));
    state->cycleTab(1);
    EXPECT_EQ(activeTitle(*state), QStringLiteral("E"));
    // More than a full round: four steps from position 0 over three tabs end at 4 mod 3 = 1, which
    // is D.
    state->cycleTab(4);
    EXPECT_EQ(activeTitle(*state), QStringLiteral("D"));
}

TEST(AppStateTabs, ActivatingTheActiveTabDoesNothing)
{
    writeFiveNotes();
    const auto state = makeState();
    // The generation changes when a text is loaded, so an equal value afterwards means that the
    // editor's text was not loaded again.
    const qint64 generation = state->loadGeneration();
    state->activateTab(*state->activeTabID());
    EXPECT_EQ(state->loadGeneration(), generation);
    // This also shows that starting up stores no session by itself.
    EXPECT_FALSE(UserDefaults::object(sessionKey));
}

TEST(AppStateTabs, ClosingPicksTheRightNeighbourOrTheNewLastTab)
{
    writeFiveNotes();
    const auto state = makeState();
    openAllNotesOldestFirst(*state);
    ASSERT_EQ(tabTitles(*state), (QStringList {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("B"),
                                                QStringLiteral("C"), QStringLiteral("D")}));

    // Position 2 holds B. Once it is closed, C has moved into that position and becomes active.
    state->activateTab(state->tabs().at(2)->id());
    state->closeTab(state->tabs().at(2)->id());
    EXPECT_EQ(activeTitle(*state), QStringLiteral("C"));

    // D is last and has no right neighbour, so the tab that is now last, C, takes over.
    state->activateTab(state->tabs().last()->id());
    state->closeTab(state->tabs().last()->id());
    EXPECT_EQ(activeTitle(*state), QStringLiteral("C"));

    const qint64 generation = state->loadGeneration();
    // The tabs are E, A, C with C active at index 2. Closing E in front of it must lower the index
    // to 1 and leave C active, which the stored session confirms below.
    state->closeTab(state->tabs().first()->id());
    EXPECT_EQ(activeTitle(*state), QStringLiteral("C"));
    EXPECT_EQ(state->loadGeneration(), generation) << "the active tab is not reloaded";
    EXPECT_EQ(tabTitles(*state), (QStringList {QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(storedSession().tabs.size(), 2);
    EXPECT_EQ(storedSession().activeIndex, 1);
    for (const char *name : {"B.txt", "D.txt", "E.txt"})
        EXPECT_TRUE(QFile::exists(notesFolder() + u'/' + QLatin1StringView(name))) << "notes with text stay";
}

TEST(AppStateTabs, ClosingTheOnlyEmptyNoteTrashesItAndStartsANewOne)
{
    const auto state = makeState();
    // Nothing was written beforehand, so the state has made this empty note itself.
    const QString untitled = notesFolder() + QStringLiteral("/Untitled.txt");
    ASSERT_TRUE(QFile::exists(untitled));
    state->closeTab(*state->activeTabID());
    EXPECT_TRUE(QFile::exists(TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/Untitled.txt")));
    ASSERT_EQ(state->tabs().size(), 1);
    EXPECT_EQ(state->activeTab(), state->tabs().first());
    EXPECT_EQ(state->store().notes().size(), 1);
    EXPECT_EQ(storedSession().tabs.size(), 1);
    // The session must name the new note and not the one in the Trash, or the next start would
    // look for a file that is gone.
    EXPECT_EQ(storedSession().tabs[0].notePath, state->store().notes().first().url);
}

TEST(AppStateTabs, BlankLinesCountAsEmptyOnlyForTheActiveTab)
{
    writeNote(QStringLiteral("Blank.txt"), "\n  \n", 50);
    writeNote(QStringLiteral("Other.txt"), "Other", 10);
    const auto state = makeState();
    // Other is newer and takes the starting tab, so Blank is the last note in the list. Opened
    // next, it also becomes the last tab.
    const Note blankNote = state->store().notes().last();
    state->openNote(blankNote.id);
    state->activateTab(state->tabs().first()->id());
    state->closeTab(state->tabs().last()->id());
    ASSERT_TRUE(state->store().note(blankNote.id)) << "an inactive tab goes by the note's size, which is not 0";
    // Fetched while the store still knows the note. After the second close the lookup gives
    // nothing, but the check of the file still needs the path.
    const QString path = state->store().note(blankNote.id)->url;
    EXPECT_TRUE(QFile::exists(path));

    state->openNote(blankNote.id);
    state->closeTab(*state->activeTabID());
    EXPECT_FALSE(state->store().note(blankNote.id)) << "the active tab goes by its text";
    EXPECT_FALSE(QFile::exists(path));
}

TEST(AppStateTabs, DeletingTheActiveNoteDropsItsEditsUnwritten)
{
    writeNote(QStringLiteral("Keep.txt"), "Keep", 50);
    const QString doomed = writeNote(QStringLiteral("Doomed.txt"), "Doomed", 10);
    const auto state = makeState();
    TestTextView view(QStringLiteral("Doomed, edited"));
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    state->deleteNote(state->store().notes().first());
    // The spin outlasts the 80 ms autosave delay of the small thresholds. An autosave that
    // survived the deletion would fire in this time and write the file again.
    TestEnvironment::spin(150);
    EXPECT_FALSE(QFile::exists(doomed));
    QFile trashed(TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/Doomed.txt"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray("Doomed"));
    EXPECT_FALSE(state->isDirty());
    EXPECT_EQ(state->tabs().size(), 1);
    // Keep has no tab, and closing the last tab does not bring it up: a new Untitled note takes
    // the place.
    EXPECT_EQ(state->tabs().first()->title(), QStringLiteral("Untitled"));
}

// A large edit of the active note, handed to the chain of background writes;
// `then` runs while the write is still under way.
void whileALargeWriteRuns(const QString &text, const std::function<void(AppState &)> &then)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.statsDelay = std::chrono::seconds(30); // no pass over the large text
    auto state = makeState(thresholds);
    TestTextView view(text);
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    // Flushing directly, without waiting for the autosave timer, means that `then` follows as soon
    // as the write has been handed over. The text is far above the 64 bytes at which the small
    // thresholds turn to background writes.
    state->flushCore(true);
    then(*state);
    state.reset(); // lets every background write end
}

TEST(AppStateTabs, ANoteDeletedWhileItsBackgroundWriteRunsStaysDeleted)
{
    const QString path = writeNote(QStringLiteral("Large.txt"), "Large", 10);
    const QString text = QStringLiteral("Large\n") + QString(4'000'000, u'x');
    whileALargeWriteRuns(text, [](AppState &state) { state.deleteNote(state.store().notes().first()); });
    EXPECT_FALSE(QFile::exists(path));
    QFile trashed(TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/Large.txt"));
    // In contrast to an edit that is still waiting for autosave, one already handed to the writer
    // is not dropped. The text is plain ASCII, so its 4,000,006 characters equal the file size in
    // bytes.
    EXPECT_EQ(trashed.size(), text.size()) << "the Trash holds the latest text";
}

TEST(AppStateTabs, ANoteRenamedWhileItsBackgroundWriteRunsKeepsOneFileWithTheText)
{
    const QString text = QStringLiteral("Title\n") + QString(4'000'000, u'x');
    whileALargeWriteRuns(text, [](AppState &state) { state.renameActiveNoteIfNeeded(); });
    // The note starts as Untitled.txt and takes its name from the first line. A write that still
    // went to the old path would leave a second file here.
    EXPECT_EQ(QDir(notesFolder()).entryList(QDir::Files), QStringList {QStringLiteral("Title.txt")});
    EXPECT_EQ(QFileInfo(notesFolder() + QStringLiteral("/Title.txt")).size(), text.size());
}

TEST(AppStateTabs, OpeningAFifoShowsANoticeInsteadOfReading)
{
    const auto state = makeState();
    const QString fifo = TestEnvironment::scratch() + QStringLiteral("/pipe.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    state->openFile(fifo);
    EXPECT_EQ(state->tabs().size(), 1);
    ASSERT_TRUE(state->notice());
    EXPECT_TRUE(state->notice()->contains(QStringLiteral("pipe.txt")));

    // A file that became a FIFO after its tab was opened loads as empty.
    const QString file = TestEnvironment::scratch() + QStringLiteral("/swapped.txt");
    QFile(file).open(QIODevice::WriteOnly);
    state->openFile(file);
    // The tab was opened on a regular file, so the check made on opening has passed. Only the load
    // can notice that the same path now names a FIFO.
    QFile::remove(file);
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    state->loadCurrent();
    EXPECT_EQ(state->currentText(), QString());
    EXPECT_FALSE(state->isLoading());
}

} // namespace

TEST(AppStateTabs, ANoteOnlyOpenedAndClosedKeepsItsNameWhileAnEditedOneTakesItsTitle)
{
    // A folder of the user's own files made the notes folder.
    writeNote(QStringLiteral("report-2026.txt"), "Quarterly numbers\nup 4 %", 20);
    writeNote(QStringLiteral("memo.txt"), "Memo", 10);
    {
        const auto state = makeState();
        // A TestEditor and not a bare TestTextView, because the view has to take over each text
        // that is loaded as the tabs change.
        TestEditor editor(*state);
        for (const Note &note : state->store().notes())
            state->openNote(note.id);
        // Opening memo and then report left report active, so one step forward wraps around to
        // memo.
        state->cycleTab(1);
        ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Memo"));
        editor.type(QStringLiteral("Plan\nfor the week"));
        // Away to report and back again: both notes are left once by switching tabs, one of them
        // edited and the other only shown.
        state->cycleTab(1);
        state->cycleTab(1);
        state->terminate();
    }
    // Only the typed text renames its file, from memo to Plan. Renaming by title alone would have
    // turned the report into a file named after "Quarterly numbers".
    EXPECT_EQ(QDir(notesFolder()).entryList(QDir::Files),
              (QStringList {QStringLiteral("Plan.txt"), QStringLiteral("report-2026.txt")}));

    // Nor in a later run, which has not written it.
    {
        const auto state = makeState();
        for (const Note &note : state->store().notes())
            state->openNote(note.id);
        state->terminate();
    }
    EXPECT_TRUE(QFile::exists(notesFolder() + u"/report-2026.txt"));
}

TEST(AppStateTabs, StaleTemporariesGoFromTheDataFolderAtStartAndFromBesideAnOpenedFile)
{
    const auto leaveStale = [](const QString &folder) {
        // The date is set 120 seconds back, because a fresh temporary could belong to a write
        // still in progress.
        return FileFixtures::writeDatedFile(folder + u"/.mv-0F8B3C4E-1A2B-4C5D-9E8F-00AA11BB22CC.tmp", "half",
                                            QDateTime::currentDateTime().addSecs(-120));
    };
    // Where the text of a run that could not write it is kept at its end.
    const QString kept = leaveStale(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString folder = TestEnvironment::scratch();
    const QString file = FileFixtures::writeFile(folder + u"/report.txt", "report");
    const QString beside = leaveStale(folder);

    const auto state = makeState();
    EXPECT_FALSE(QFile::exists(kept));
    // Start-up clears the data folder only; the scratch folder is left alone until a file in it is
    // opened.
    EXPECT_TRUE(QFile::exists(beside));
    state->openFile(file);
    EXPECT_FALSE(QFile::exists(beside));
    EXPECT_EQ(state->currentText(), QStringLiteral("report"));
}
