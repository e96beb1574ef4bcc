/*
 * Runs a NoteStore against real files and checks how it picks its folder, scans it, compares a
 * rescan with what it knew and notices changes by other programs. The usual path is to lay out
 * files, and the bookmark where one matters, before building the store, because the constructor
 * already reads both. A test then changes the disk behind the store's back and either calls
 * syncFromDisk() or waits for the store to react by itself. Results are read from notes(),
 * folders() and the external changes callback, which is attached after construction and so does
 * not see the first scan. Note IDs are copied out before a rescan, since they are what ties an old
 * entry to a new one.
 */
#include "store/NoteOrder.h"
#include "store/NoteStore.h"

#include "platform/UserDefaults.h"
#include "support/NoteFiles.h"
#include "support/TestEnvironment.h"
#include "NotesFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using NoteFiles::writeNote;
using TestEnvironment::spin;
using TestEnvironment::waitUntil;

namespace {

const QString bookmarkKey = QStringLiteral("notesFolderBookmark");

QString defaultFolder()
{
    return TestEnvironment::home() + QStringLiteral("/Documents/Notes");
}

// Unlike writeNote(), this leaves the date to the disk, so the file counts as modified now. A
// failed assertion leaves only this helper: the test is marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Keeps everything before the last slash: "/a/b/c.txt" gives "/a/b".
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A whole second, so the tests can add 500 or 1500 ms and know exactly how far two dates lie
// apart.
const QDateTime someDate = QDateTime::fromMSecsSinceEpoch(1'740'000'000'000, Qt::UTC);

// Finds a note by file name in whichever folder it lies; the first match in the store's order
// wins. The pointer leads into the store's list, so fetch it again after a rescan instead of
// keeping it.
const Note *findNote(const NoteStore &store, const QString &fileName)
{
    for (const Note &note : store.notes()) {
        // The slash makes the whole name match: "fifo.txt" does not find "to-fifo.txt".
        if (note.url.endsWith(u'/' + fileName))
            return &note;
    }
    return nullptr;
}

// Names come in the store's own order with their folders dropped, so two notes of the same name in
// different folders appear twice.
QStringList fileNames(const NoteStore &store)
{
    QStringList names;
    for (const Note &note : store.notes())
        names.append(note.url.section(u'/', -1));
    return names;
}

// Keeps the reports apart, where the fixture's type of the same name runs them together. Each call
// appends one entry to both lists, even an empty one, so equal indexes belong to the same report
// and an empty outer list means the callback was never called.
struct Reports
{
    QList<QList<QUuid>> changed;
    QList<QList<QUuid>> removed;

    void attach(NoteStore &store)
    {
        // The callback holds the address of this object, so it must stay where it is for as long
        // as the store may report.
        store.onExternalChanges = [this](const QList<QUuid> &c, const QList<QUuid> &r) {
            changed.append(c);
            removed.append(r);
        };
    }
};

// Lets exactly `count` more descriptors be opened, as a process near its
// limit would; restores the limit when it goes.
class DescriptorLimit
{
public:
    // New descriptors take the lowest free numbers, so count + 1 probes find the number just past
    // the ones to allow. If 7 and 8 are the next free ones, a count of 1 probes both and sets the
    // limit to 8: 7 can still be opened, 8 cannot. A count of 0 sets it to 7 and nothing more
    // opens.
    explicit DescriptorLimit(int count)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        QList<int> probes;
        for (int i = 0; i <= count; ++i)
            probes.append(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        // Only the soft limit is lowered. The hard limit keeps its value, because an ordinary
        // process could not raise it again in the destructor.
        const rlimit lowered {rlim_t(probes.last()), m_saved.rlim_max};
        for (const int fd : probes)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved {};
};

TEST(NotesFolderLocation, FirstStartCreatesAndScansDocumentsNotes)
{
    // Without this check a folder left from before would make the test pass even if the store
    // created nothing.
    ASSERT_FALSE(QFileInfo::exists(defaultFolder()));
    const NoteStore store;
    EXPECT_EQ(store.folderURL(), defaultFolder());
    EXPECT_TRUE(QFileInfo(defaultFolder()).isDir());
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_TRUE(store.folders().isEmpty());
}

TEST(NotesFolderLocation, ARememberedFolderIsUsedWhileItExists)
{
    const QString chosen = TestEnvironment::scratch();
    writeFile(chosen + QStringLiteral("/Plan.txt"), "Plan");
    // The bookmark is the plain path in UTF-8 and has to be set before the store is built, which
    // reads it on construction.
    UserDefaults::set(bookmarkKey, chosen.toUtf8());
    const NoteStore store;
    EXPECT_EQ(store.folderURL(), chosen);
    EXPECT_EQ(fileNames(store), QStringList {QStringLiteral("Plan.txt")});
}

TEST(NotesFolderLocation, ARememberedFolderThatIsGoneFallsBackButStaysRemembered)
{
    const QByteArray gone = (TestEnvironment::scratch() + QStringLiteral("/deleted")).toUtf8();
    // Three ways to be unusable: an absolute path with nothing there, a relative path and an empty
    // value.
    for (const QByteArray &bookmark : {gone, QByteArray("relative/path"), QByteArray()}) {
        SCOPED_TRACE(bookmark.toStdString());
        UserDefaults::set(bookmarkKey, bookmark);
        const NoteStore store;
        EXPECT_EQ(store.folderURL(), defaultFolder());
        // Falling back must not write the default over the bookmark, so a folder that is only
        // absent for now can be found again at a later start.
        EXPECT_EQ(UserDefaults::data(bookmarkKey), bookmark);
    }
}

TEST(NotesFolderLocation, SetFolderThatCannotBeRememberedChangesNothing)
{
    writeNote(QStringLiteral("Plan.txt"), "Plan", someDate);
    // Names neither the folder in use nor the ones tried below, so any write to the bookmark would
    // show.
    UserDefaults::set(bookmarkKey, QByteArray("/stays/as/it/was"));
    NoteStore store;
    const QList<Note> notes = store.notes();
    EXPECT_FALSE(store.setFolder(TestEnvironment::scratch() + QStringLiteral("/missing")));
    EXPECT_FALSE(store.setFolder(QString()));
    EXPECT_EQ(store.folderURL(), defaultFolder());
    // Compares whole notes, IDs included: a refused folder must not even cause the old one to be
    // read anew under fresh IDs.
    EXPECT_EQ(store.notes(), notes);
    EXPECT_EQ(UserDefaults::data(bookmarkKey), QByteArray("/stays/as/it/was"));
}

TEST(NotesFolderLocation, SetFolderAdoptsAndRemembersItAndReportsTheOldNotesRemoved)
{
    writeNote(QStringLiteral("Old.txt"), "Old", someDate);
    writeNote(QStringLiteral("Sub/Older.txt"), "Older", someDate.addDays(-1));
    const QString chosen = TestEnvironment::scratch();
    writeFile(chosen + QStringLiteral("/New.txt"), "New");
    NoteStore store;
    // The indexes are known because the notes lie a day apart and the newest comes first: Old.txt
    // is 0, Sub/Older.txt is 1.
    const QList<QUuid> oldIDs = {store.notes()[0].id, store.notes()[1].id};
    Reports reports;
    reports.attach(store);

    // The trailing slash must be gone from both the folder's path and the bookmark, as the next
    // two checks show.
    EXPECT_TRUE(store.setFolder(chosen + u'/'));
    EXPECT_EQ(store.folderURL(), chosen);
    EXPECT_EQ(UserDefaults::data(bookmarkKey), chosen.toUtf8());
    EXPECT_EQ(fileNames(store), QStringList {QStringLiteral("New.txt")});
    EXPECT_TRUE(store.folders().isEmpty());
    ASSERT_EQ(reports.removed.size(), 1);
    EXPECT_EQ(reports.removed[0], oldIDs);
    // The new folder's note appears in neither list: a report covers only notes the store already
    // had.
    EXPECT_TRUE(reports.changed[0].isEmpty());

    const NoteStore restarted;
    EXPECT_EQ(restarted.folderURL(), chosen);
}

TEST(NotesFolderLocation, ResetForgetsTheFolderEvenWhenTheDefaultCannotBeCreated)
{
    const QString chosen = TestEnvironment::scratch();
    UserDefaults::set(bookmarkKey, chosen.toUtf8());
    NoteStore store;
    // The store has to start in the chosen folder here. Starting in the default one would create
    // Documents as a folder, and the file written next could not take its place.
    ASSERT_EQ(store.folderURL(), chosen);
    // A file where the Documents folder should be.
    writeFile(TestEnvironment::home() + QStringLiteral("/Documents"), "not a folder");

    store.resetFolder();
    // The key itself must be gone, which differs from an empty value being stored.
    EXPECT_EQ(UserDefaults::data(bookmarkKey), std::nullopt);
    EXPECT_EQ(store.folderURL(), defaultFolder());
    EXPECT_TRUE(store.notes().isEmpty());
}

TEST(NotesFolderScan, ListsTxtFilesOfTheRootAndOneLevelOfFolders)
{
    // The extension counts in either case, while the note's path keeps the spelling on disk.
    writeNote(QStringLiteral("Plan.TXT"), "Plan\nfor the week", someDate);
    writeNote(QStringLiteral("plan.md"), "not a note", someDate);
    writeNote(QStringLiteral("README"), "not a note", someDate);
    writeNote(QStringLiteral(".scratch.txt"), "hidden", someDate);
    writeNote(QStringLiteral(".Plan.txt.tmp-1234"), "the writer's temporary file", someDate);
    writeNote(QStringLiteral("Work/Report.txt"), "Report", someDate);
    writeNote(QStringLiteral("Work/.hidden.txt"), "hidden", someDate);
    writeNote(QStringLiteral("Work/Deeper/Lost.txt"), "two levels down", someDate);
    writeNote(QStringLiteral(".Hidden/Secret.txt"), "in a hidden folder", someDate);
    QDir().mkpath(defaultFolder() + QStringLiteral("/Empty"));
    // A folder whose name ends like a note's; it must become neither a note nor, lying one level
    // down, a subfolder.
    QDir().mkpath(defaultFolder() + QStringLiteral("/Work/Folder.txt"));

    const NoteStore store;
    // An empty folder is listed too, so folders come from the disk and are not derived from the
    // notes. Deeper is missing because only the first level counts.
    EXPECT_EQ(store.folders(), (QStringList {QStringLiteral("Empty"), QStringLiteral("Work")}));
    ASSERT_EQ(store.notes().size(), 2);
    const Note *plan = findNote(store, QStringLiteral("Plan.TXT"));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->title, QStringLiteral("Plan"));
    EXPECT_EQ(plan->preview, QStringLiteral("for the week"));
    EXPECT_EQ(plan->folder, std::nullopt);
    EXPECT_EQ(plan->byteSize, 17);
    EXPECT_EQ(plan->modifiedAt, someDate);
    EXPECT_EQ(plan->url, defaultFolder() + QStringLiteral("/Plan.TXT"));
    const Note *report = findNote(store, QStringLiteral("Report.txt"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->folder, QStringLiteral("Work"));
}

// Links are judged by what they lead to, and differently for the two kinds: a link to a regular
// file is a note, a link to a folder is not a subfolder. Each entry is laid out in the root and in
// Sub, so both levels of the scan are covered.
TEST(NotesFolderScan, OnlyRegularFilesAreNotesAndOnlyRealFoldersAreSubfolders)
{
    const QString root = defaultFolder();
    writeNote(QStringLiteral("Target/Real.txt"), "Real", someDate);
    QDir().mkpath(root + QStringLiteral("/Sub"));
    const auto link = [](const QString &target, const QString &name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
    };
    for (const QString &folder : QStringList {root, root + QStringLiteral("/Sub")}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.txt")).constData(), 0600), 0);
        link(folder + QStringLiteral("/fifo.txt"), folder + QStringLiteral("/to-fifo.txt"));
        // This device never reaches an end, so a scan that read it as a note would not finish.
        link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.txt"));
        link(root + QStringLiteral("/Target"), folder + QStringLiteral("/folder.txt"));
        link(root + QStringLiteral("/Target/Real.txt"), folder + QStringLiteral("/Linked note.txt"));
    }
    link(root + QStringLiteral("/Target"), root + QStringLiteral("/Linked folder"));

    // Opening any FIFO above would hang the scan.
    const NoteStore store;
    EXPECT_EQ(store.folders(), (QStringList {QStringLiteral("Sub"), QStringLiteral("Target")}));
    QStringList names = fileNames(store);
    // The order of the notes is not the point here, so it is taken out of the comparison.
    names.sort();
    // Linked note.txt counts once in the root and once in Sub, and Real.txt once in Target. The
    // link named folder.txt leads to a folder and is no note.
    EXPECT_EQ(names, (QStringList {QStringLiteral("Linked note.txt"), QStringLiteral("Linked note.txt"),
                                   QStringLiteral("Real.txt")}));
    EXPECT_EQ(findNote(store, QStringLiteral("Linked note.txt"))->title, QStringLiteral("Real"));
}

TEST(NotesFolderScan, NamesThatAreNotUtf8AreNeitherListedNorGuessed)
{
    writeNote(QStringLiteral("Plain.txt"), "Plain", someDate);
    // Works on raw bytes, as a QString could not carry these names to the disk unchanged.
    const auto at = [](const QByteArray &name) { return QByteArray(QFile::encodeName(defaultFolder()) + '/' + name); };
    // Windows-1251 names from an old archive; both read as "\uFFFD.txt" when
    // their bytes are replaced.
    for (const QByteArray &name : {QByteArray("\xCF.txt"), QByteArray("\xD0.txt")}) {
        const int fd = ::open(at(name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QByteArray archive("\xC0\xF0\xF5\xE8\xE2");
    ASSERT_EQ(::mkdir(at(archive).constData(), 0755), 0);
    // Written under a plain path first and then renamed with raw bytes, because writeNote() takes
    // a QString and could not name the folder.
    writeNote(QStringLiteral("Inner.txt"), "Inner", someDate);
    ASSERT_EQ(::rename(at("Inner.txt").constData(), at(archive + "/Inner.txt").constData()), 0);

    // Has to exist before the store, or the lines of the constructor's scan would be lost. That
    // scan and two rescans each log three names, the two files and the folder, which gives the 9
    // lines expected below. Inner.txt adds none, since its folder is not entered.
    NotesFolderFixture::LogCapture log;
    NoteStore store;
    store.syncFromDisk();
    store.syncFromDisk();
    EXPECT_EQ(fileNames(store), QStringList {QStringLiteral("Plain.txt")});
    EXPECT_TRUE(store.folders().isEmpty());
    // One line per name and scan.
    EXPECT_EQ(log.lines(QStringLiteral("Mossvane: ")).size(), 3 * 3);
}

TEST(NotesFolderSync, ReportsOutsideChangesByTheOneSecondAndSizeRules)
{
    writeNote(QStringLiteral("Touched.txt"), "Touched\nold", someDate);
    writeNote(QStringLiteral("Moved date.txt"), "Moved date\nold", someDate);
    writeNote(QStringLiteral("Resized.txt"), "Resized\nold", someDate);
    writeNote(QStringLiteral("Deleted.txt"), "Deleted", someDate);
    writeNote(QStringLiteral("Renamed.txt"), "Renamed", someDate);
    NoteStore store;
    Reports reports;
    reports.attach(store);
    // All five notes share one date, so their order cannot be written down in advance; this copy
    // supplies it for the expected lists.
    const QList<Note> before = store.notes();
    const auto idOf = [&](const char *name) { return findNote(store, QString::fromUtf8(name))->id; };
    const QUuid touched = idOf("Touched.txt");
    const QUuid movedDate = idOf("Moved date.txt");
    const QUuid resized = idOf("Resized.txt");
    const QUuid deleted = idOf("Deleted.txt");
    const QUuid renamed = idOf("Renamed.txt");

    // Same size, new text, date 0.5 s later: taken as unchanged, not re-read.
    writeNote(QStringLiteral("Touched.txt"), "Touched\nnew", someDate.addMSecs(500));
    // The size stays the same and only the date moves by more than a second, which is enough for
    // the text to be read again.
    writeNote(QStringLiteral("Moved date.txt"), "Moved date\nnew", someDate.addMSecs(1500));
    // The reverse case: the date is the same and the size goes from 11 to 14 bytes.
    writeNote(QStringLiteral("Resized.txt"), "Resized\nlonger", someDate);
    QFile::remove(defaultFolder() + QStringLiteral("/Deleted.txt"));
    // A rename is not followed: the old ID is reported as removed and Other.txt enters the list as
    // a new note with an ID of its own.
    QFile::rename(defaultFolder() + QStringLiteral("/Renamed.txt"), defaultFolder() + QStringLiteral("/Other.txt"));
    writeNote(QStringLiteral("Created.txt"), "Created", someDate);
    store.syncFromDisk();

    // One rescan makes one report, however many notes it touches.
    ASSERT_EQ(reports.changed.size(), 1);
    // Both lists follow the order of the notes before the rescan.
    QList<QUuid> expectedChanged;
    QList<QUuid> expectedRemoved;
    for (const Note &note : before) {
        if (note.id == movedDate || note.id == resized)
            expectedChanged.append(note.id);
        if (note.id == deleted || note.id == renamed)
            expectedRemoved.append(note.id);
    }
    EXPECT_EQ(reports.changed[0], expectedChanged);
    EXPECT_EQ(reports.removed[0], expectedRemoved);

    EXPECT_EQ(findNote(store, QStringLiteral("Touched.txt"))->id, touched);
    // The old preview and, below, the old date show that the entry was carried over whole,
    // although the file now holds other text.
    EXPECT_EQ(findNote(store, QStringLiteral("Touched.txt"))->preview, QStringLiteral("old"));
    EXPECT_EQ(findNote(store, QStringLiteral("Touched.txt"))->modifiedAt, someDate);
    const Note *moved = findNote(store, QStringLiteral("Moved date.txt"));
    EXPECT_EQ(moved->preview, QStringLiteral("new"));
    EXPECT_EQ(moved->modifiedAt, someDate.addMSecs(1500));
    EXPECT_EQ(findNote(store, QStringLiteral("Resized.txt"))->preview, QStringLiteral("longer"));
    EXPECT_EQ(findNote(store, QStringLiteral("Resized.txt"))->byteSize, 14);
    EXPECT_EQ(findNote(store, QStringLiteral("Deleted.txt")), nullptr);
    ASSERT_NE(findNote(store, QStringLiteral("Other.txt")), nullptr);
    EXPECT_NE(findNote(store, QStringLiteral("Other.txt"))->id, renamed);
    ASSERT_NE(findNote(store, QStringLiteral("Created.txt")), nullptr);
    EXPECT_EQ(findNote(store, QStringLiteral("Created.txt"))->title, QStringLiteral("Created"));
}

TEST(NotesFolderSync, ANewFileAloneIsNotReported)
{
    NoteStore store;
    Reports reports;
    reports.attach(store);
    writeNote(QStringLiteral("Created.txt"), "Created", someDate);
    writeNote(QStringLiteral("Sub/Also.txt"), "Also", someDate);
    store.syncFromDisk();
    EXPECT_EQ(store.notes().size(), 2);
    EXPECT_EQ(findNote(store, QStringLiteral("Also.txt"))->folder, QStringLiteral("Sub"));
    // Empty means no call at all, since even a call with two empty lists would have added an
    // entry.
    EXPECT_TRUE(reports.changed.isEmpty());
}

TEST(NotesFolderSync, ARescanWithNothingNewNotifiesAndReportsNothing)
{
    writeNote(QStringLiteral("A.txt"), "A", someDate);
    writeNote(QStringLiteral("Sub/B.txt"), "B", someDate);
    NoteStore store;
    Reports reports;
    reports.attach(store);
    // The spies start after the first scan, so its signals are not counted.
    QSignalSpy notes(&store, &NoteStore::notesChanged);
    QSignalSpy folders(&store, &NoteStore::foldersChanged);
    store.syncFromDisk();
    store.syncFromDisk();
    EXPECT_EQ(notes.count(), 0);
    EXPECT_EQ(folders.count(), 0);
    EXPECT_TRUE(reports.changed.isEmpty());
}

TEST(NotesFolderSync, NotesWithEqualDatesKeepTheirOrderAndNewOnesFollow)
{
    writeNote(QStringLiteral("Newest.txt"), "Newest", someDate.addSecs(60));
    // Four equal dates leave the order among these notes open, so the test records the order it
    // gets and only demands that it stays.
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        writeNote(QString::fromLatin1(name), name, someDate);
    writeNote(QStringLiteral("Oldest.txt"), "Oldest", someDate.addSecs(-60));
    NoteStore store;
    const QStringList before = fileNames(store);
    EXPECT_EQ(before.first(), QStringLiteral("Newest.txt"));
    EXPECT_EQ(before.last(), QStringLiteral("Oldest.txt"));

    writeNote(QStringLiteral("e.txt"), "e", someDate);
    store.syncFromDisk();
    QStringList expected = before;
    // Newest.txt is at 0 and the four equal ones at 1 to 4, so the new note goes to 5, behind its
    // equals and ahead of Oldest.txt.
    expected.insert(5, QStringLiteral("e.txt"));
    EXPECT_EQ(fileNames(store), expected);
}

TEST(NotesFolderSync, FoldersSortNumericallyIgnoringCaseAlsoInTheCLocale)
{
    // Plain text order would put "Folder 10" before "folder 2", both for its digits and for its
    // capital letter.
    const QStringList names = {QStringLiteral("Folder 10"), QStringLiteral("folder 2"), QStringLiteral("Folder 1")};
    const QStringList expected = {QStringLiteral("Folder 1"), QStringLiteral("folder 2"), QStringLiteral("Folder 10")};
    for (const QLocale &locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        QStringList sorted = names;
        NoteOrder::sortFolders(sorted);
        EXPECT_EQ(sorted, expected);
    }
    // The default locale belongs to the whole process and would leak into later tests. The checks
    // above do not end the test when they fail, so this line is still reached.
    QLocale::setDefault(QLocale::system());

    for (const QString &name : names)
        QDir().mkpath(defaultFolder() + u'/' + name);
    EXPECT_EQ(NoteStore().folders(), expected);
}

// A folder that cannot be read says nothing about its files, so its notes must stay. Both files
// are deleted up front; the three rescans differ only in how much of the disk they can see.
TEST(NotesFolderSync, AFolderThatCannotBeListedKeepsItsNotes)
{
    writeNote(QStringLiteral("Root.txt"), "Root", someDate);
    writeNote(QStringLiteral("Sub/Inner.txt"), "Inner", someDate);
    NoteStore store;
    Reports reports;
    reports.attach(store);
    const QList<Note> before = store.notes();
    const QUuid rootNote = findNote(store, QStringLiteral("Root.txt"))->id;
    QFile::remove(defaultFolder() + QStringLiteral("/Root.txt"));
    QFile::remove(defaultFolder() + QStringLiteral("/Sub/Inner.txt"));
    {
        // Too many open files: the root itself cannot be opened.
        const DescriptorLimit limit(0);
        // The limit ends with this block, before the checks, so that only the rescan runs short of
        // descriptors.
        store.syncFromDisk();
    }
    EXPECT_EQ(store.notes(), before);
    EXPECT_EQ(store.folders(), QStringList {QStringLiteral("Sub")});
    EXPECT_TRUE(reports.removed.isEmpty());
    {
        // The root opens, its subfolder does not.
        const DescriptorLimit limit(1);
        store.syncFromDisk();
    }
    ASSERT_EQ(reports.removed.size(), 1);
    // Root.txt is reported because the root could be read this time. Inner.txt stays listed
    // although its file is gone, because Sub could not be opened.
    EXPECT_EQ(reports.removed[0], QList<QUuid> {rootNote});
    EXPECT_EQ(fileNames(store), QStringList {QStringLiteral("Inner.txt")});
    EXPECT_EQ(store.folders(), QStringList {QStringLiteral("Sub")});

    // With the limit lifted, Sub is read again and the deletion of Inner.txt finally arrives as a
    // second report.
    store.syncFromDisk();
    EXPECT_TRUE(store.notes().isEmpty());
    ASSERT_EQ(reports.removed.size(), 2);
}

// The counterpart of the test above: a root that does not exist is an answer, not a failed
// reading, so its notes are dropped and reported.
TEST(NotesFolderSync, ARootThatIsReallyGoneEmptiesTheList)
{
    writeNote(QStringLiteral("Root.txt"), "Root", someDate);
    writeNote(QStringLiteral("Sub/Inner.txt"), "Inner", someDate);
    NoteStore store;
    Reports reports;
    reports.attach(store);
    ASSERT_TRUE(QDir(defaultFolder()).removeRecursively());
    store.syncFromDisk();
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_TRUE(store.folders().isEmpty());
    ASSERT_EQ(reports.removed.size(), 1);
    EXPECT_EQ(reports.removed[0].size(), 2);
}

// No test step calls syncFromDisk() here: each change has to reach the list through the store's
// own watching. The steps wait for one another, so every change meets a store that has settled
// after the one before.
TEST(NotesFolderWatching, ChangesByOtherProgramsAreSeenAfterTheDelay)
{
    writeNote(QStringLiteral("Sub/Inner.txt"), "Inner", someDate);
    NoteStore store(NoteStore::Delays {20ms});
    Reports reports;
    reports.attach(store);
    const QString root = defaultFolder();

    writeFile(root + QStringLiteral("/Root.txt"), "Root");
    EXPECT_TRUE(waitUntil([&] { return findNote(store, QStringLiteral("Root.txt")) != nullptr; }));
    // The folder's entries stay the same and only the file's content changes, so this has to be
    // noticed as well as files that come and go.
    writeFile(root + QStringLiteral("/Sub/Inner.txt"), "Inner, rewritten in place");
    EXPECT_TRUE(waitUntil([&] { return !reports.changed.isEmpty(); }));
    EXPECT_EQ(findNote(store, QStringLiteral("Inner.txt"))->title, QStringLiteral("Inner, rewritten in place"));

    // A folder made after the start is watched from the rescan that finds it.
    QDir(root).mkdir(QStringLiteral("Later"));
    // The wait is needed: Later is watched only once a rescan has found it, and the save below is
    // meant to be noticed by that watch.
    EXPECT_TRUE(waitUntil([&] { return store.folders().contains(QStringLiteral("Later")); }));
    writeFile(root + QStringLiteral("/Later/.tmp"), "atomic save");
    // The note appears by the rename alone, as the name written before it is hidden and is no
    // note.
    QFile::rename(root + QStringLiteral("/Later/.tmp"), root + QStringLiteral("/Later/Saved.txt"));
    EXPECT_TRUE(waitUntil([&] { return findNote(store, QStringLiteral("Saved.txt")) != nullptr; }));

    QFile::remove(root + QStringLiteral("/Sub/Inner.txt"));
    // last() needs an earlier report, which the rewrite of Inner.txt has made. That one removed
    // nothing, so a filled list can only come from this deletion.
    EXPECT_TRUE(waitUntil([&] { return !reports.removed.last().isEmpty(); }));
    EXPECT_EQ(findNote(store, QStringLiteral("Inner.txt")), nullptr);
}

TEST(NotesFolderWatching, ABurstOfEventsCausesOneRescan)
{
    writeNote(QStringLiteral("Busy.txt"), "Busy", someDate);
    NoteStore store(NoteStore::Delays {300ms});
    Reports reports;
    reports.attach(store);
    // Ten writes about 15 ms apart take some 150 ms, and each gap is far shorter than the quiet
    // wait of 300 ms, so no rescan should fall between them.
    for (int i = 1; i <= 10; ++i) {
        writeFile(defaultFolder() + QStringLiteral("/Busy.txt"), "Busy" + QByteArray(i, '!'));
        spin(15);
    }
    EXPECT_TRUE(waitUntil([&] { return !reports.changed.isEmpty(); }));
    // Longer than the quiet wait, so a second rescan still pending would run and be counted.
    spin(400);
    EXPECT_EQ(reports.changed.size(), 1);
    // Ten exclamation marks belong to the last write: the single rescan came after the burst, not
    // at its start.
    EXPECT_EQ(findNote(store, QStringLiteral("Busy.txt"))->title, QStringLiteral("Busy!!!!!!!!!!"));
}

// Another program keeps writing an entry of the notes folder more often than
// the quiet wait: a log note that keeps the rescan waiting no longer than
// its latest moment, or a hidden file, which does not count at all.
TEST(NotesFolderWatching, AFolderThatNeverFallsQuietIsStillRescanned)
{
    struct Case
    {
        const char *busyEntry;
        std::chrono::milliseconds interval;
        std::chrono::milliseconds syncAtLatest;
    };
    // The log note is written every 100 ms, so 300 ms of quiet never come and only the latest
    // moment, 1000 ms, can bring the rescan. For the hidden file that moment is 60 s, far beyond
    // the 10 s waited below, so the case passes only if its writes do not restart the quiet wait.
    const Case cases[] = {{"Log.txt", 100ms, 1000ms}, {".sync.log", 50ms, 60s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.busyEntry);
        NoteStore::Delays delays;
        delays.sync = 300ms;
        delays.syncAtLatest = c.syncAtLatest;
        NoteStore store(delays);
        // Declared before the timer, whose handler refers to it, and so destroyed after it.
        int line = 0;
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [&] {
            writeFile(defaultFolder() + u'/' + QString::fromLatin1(c.busyEntry), QByteArray::number(++line));
        });
        busy.start(c.interval);
        writeFile(defaultFolder() + QStringLiteral("/New.txt"), "New");
        EXPECT_TRUE(waitUntil([&] { return findNote(store, QStringLiteral("New.txt")) != nullptr; }, 10000));
        // Otherwise the next case's store would find New.txt in its first scan and pass without
        // any rescan.
        QFile::remove(defaultFolder() + QStringLiteral("/New.txt"));
    }
}

} // namespace
