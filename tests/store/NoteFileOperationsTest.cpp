/*
 * Checks how the note store creates, saves, renames, copies and deletes notes, by comparing its
 * list with the files really on disk. A typical test prepares the notes folder, builds a NoteStore
 * that reads it, calls an operation and then looks at both sides. Several change the folder behind
 * the store's back to force a failure, and expect the list to stay as it was. Order matters
 * throughout: files written before the store is built are listed by it at once, while later
 * outside changes are unknown to it until syncFromDisk().
 */
#include "NotesFolderFixture.h"

#include "store/AtomicWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace NotesFolderFixture;
using FileFixtures::readFile;
using TestEnvironment::waitUntil;

namespace {

// Sets the access and the modification time alike. The milliseconds are split into seconds and
// nanoseconds: 1500 ms becomes 1 s and 500000000 ns. Nothing finer than a millisecond is written,
// so the date reads back equal to the QDateTime.
void setModified(const QString &path, const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    const timespec time {ms / 1000, (ms % 1000) * 1000000};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Sets TZ for the life of the object.
class TimeZone
{
public:
    // The C library keeps the zone it has read, so tzset() has to follow each change of the
    // variable. The zone is process-wide, and the destructor puts the former value back for later
    // tests.
    explicit TimeZone(const char *zone)
        : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone()
    {
        qputenv("TZ", m_saved);
        ::tzset();
    }

private:
    QByteArray m_saved;
};

} // namespace

TEST(NoteFileOperations, NewNotesAreNumberedEmptyFilesNewestFirst)
{
    QDir().mkpath(notesFolder() + u"/Work");
    NoteStore store;
    const Note first = store.createNote();
    const Note second = store.createNote();
    const Note third = store.createNote();
    const Note inWork = store.createNote(QStringLiteral("Work"));

    // Numbers are given per folder: the root reaches 3, while the first note in Work is plain
    // "Untitled" again.
    EXPECT_EQ(fileName(third), u"Untitled 3.txt");
    EXPECT_EQ(fileName(second), u"Untitled 2.txt");
    EXPECT_EQ(fileName(first), u"Untitled.txt");
    EXPECT_EQ(inWork.url, notesFolder() + u"/Work/Untitled.txt");
    EXPECT_EQ(inWork.folder, QStringLiteral("Work"));
    for (const Note &note : {first, second, third, inWork}) {
        EXPECT_EQ(readFile(note.url), QByteArray());
        EXPECT_EQ(note.title, u"Untitled");
        EXPECT_EQ(note.byteSize, 0);
    }
    // The four notes are made within moments of each other, yet the list must still show the last
    // one first.
    ASSERT_EQ(store.notes().size(), 4);
    EXPECT_EQ(store.notes().at(0).id, inWork.id);
    EXPECT_EQ(store.notes().at(1).id, third.id);
    EXPECT_EQ(store.note(second.id), second);
    // An unknown id gives an empty optional, not a failure.
    EXPECT_EQ(store.note(QUuid::createUuid()), std::nullopt);
}

TEST(NoteFileOperations, AFileIsRenamedAfterItsTitleOnlyOnceSavesPauseForTheDelay)
{
    const NoteStore::Delays delays = shortDelays();
    NoteStore store(delays);
    const QUuid id = store.createNote().id;
    QElapsedTimer clock;
    clock.start();
    store.save(QStringLiteral("Shopping list\nmilk"), id);
    // The second save comes halfway through the delay and must start it anew. With a delay of D
    // the saves are at 0 and D/2, so the rename is due at about 1.5 D and the old name still
    // stands right after the second save.
    TestEnvironment::spin(delays.rename.count() / 2);
    store.save(QStringLiteral("Shopping list\nmilk\nbread"), id);
    const qint64 lastSave = clock.elapsed();
    EXPECT_EQ(fileName(store.note(id)), u"Untitled.txt");

    ASSERT_TRUE(waitUntil([&] { return fileName(store.note(id)) == u"Shopping list.txt"; }));

    // Measured from the second save, with 2 ms of slack for a timer that fires slightly early and
    // for rounding to whole milliseconds.
    EXPECT_GE(clock.elapsed() - lastSave, delays.rename.count() - 2);
    EXPECT_FALSE(QFile::exists(notesFolder() + u"/Untitled.txt"));
    EXPECT_EQ(readFile(notesFolder() + u"/Shopping list.txt"), "Shopping list\nmilk\nbread");
    EXPECT_EQ(store.note(id)->preview, u"milk bread");
}

TEST(NoteFileOperations, RenamingFollowsTheNumberAndSpellingRules)
{
    // The same visible name in two Unicode spellings. QString compares them as different, so the
    // expected names below tell whether the file kept its own spelling.
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString composed = QStringLiteral("Caf\u00E9");
    // All the files share one folder, so the cases affect each other: "Draft.txt" becomes "Plan
    // 2.txt" because "Plan.txt" is taken. A number already on the file stays when the rest matches
    // the title ("Idea 2"), but a title with a number of its own wins ("Note 3"). A title of dots
    // gives no usable name and changes nothing, and in the last case slash and colon turn into
    // hyphens.
    const struct
    {
        QString file;
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("Idea 2.txt"), QStringLiteral("Idea"), QStringLiteral("Idea 2.txt")},
        {QStringLiteral("Note 2.txt"), QStringLiteral("Note 3"), QStringLiteral("Note 3.txt")},
        {QStringLiteral("Untitled.txt"), QStringLiteral("..."), QStringLiteral("Untitled.txt")},
        {decomposed + u".txt", composed, decomposed + u".txt"},
        {QStringLiteral("Plan.txt"), QStringLiteral("Plan"), QStringLiteral("Plan.txt")},
        {QStringLiteral("Draft.txt"), QStringLiteral("Plan\nsecond plan"), QStringLiteral("Plan 2.txt")},
        {QStringLiteral("Old.TXT"), QStringLiteral("a/b: c"), QStringLiteral("a-b- c.txt")},
    };
    for (const auto &c : cases)
        writeNote(c.file, c.text.toUtf8());
    NoteStore store;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const std::optional<Note> note = noteNamed(store, c.file);
        ASSERT_TRUE(note);
        // Written by the program in this run, so that it may be renamed.
        ASSERT_EQ(store.save(c.text, note->id), std::nullopt);
        store.renameIfNeeded(note->id);
        EXPECT_EQ(fileName(store.note(note->id)), c.expected);
        EXPECT_EQ(readFile(notesFolder() + u'/' + c.expected), c.text.toUtf8());
    }
    // As many files as cases: no rename has overwritten another note or left its old file behind.
    EXPECT_EQ(QDir(notesFolder()).entryList(QDir::Files).size(), std::size(cases));
}

TEST(NoteFileOperations, ARenameThatCannotMoveTheFileIsLoggedAndChangesNothing)
{
    writeNote(QStringLiteral("Work/Untitled.txt"), "Plan");
    NoteStore store;
    ASSERT_EQ(store.save(QStringLiteral("Plan"), store.notes().at(0).id), std::nullopt);
    // Taken after the save, so that the comparison at the end sees only what the failed rename
    // might have changed.
    const Note note = store.notes().at(0);
    // The store still has the old path, where there is no longer a file or even a folder, so the
    // rename has to fail.
    ASSERT_TRUE(QDir(notesFolder()).rename(QStringLiteral("Work"), QStringLiteral("Moved")));

    LogCapture log;
    store.renameIfNeeded(note.id);

    const QStringList lines = log.lines(QStringLiteral("Mossvane: rename failed: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(u"Untitled.txt")) << lines.front().toStdString();
    EXPECT_EQ(store.note(note.id), note);
}

TEST(NoteFileOperations, AConflictCopyIsNamedAfterTheNoteAndTheLocalTime)
{
    // Twelve hours east of UTC, so a stamp in UTC could not pass for local.
    const TimeZone zone("UTC-12");
    writeNote(QStringLiteral("Work/Plan.txt"), "Plan\ntheirs");
    NoteStore store;
    const Note plan = store.notes().at(0);
    const QString pattern = QStringLiteral("yyyy-MM-dd HH-mm");
    // The expected stamp is worked out from UTC, independently of the zone set above. POSIX counts
    // the sign in TZ westwards, so "UTC-12" is twelve hours ahead. The minute may turn while the
    // copies are made, which is why the time is taken before and after and either stamp is
    // accepted.
    const QString before = QDateTime::currentDateTimeUtc().addSecs(12 * 3600).toString(pattern);

    const std::optional<QString> first = store.saveConflictCopy(QStringLiteral("Mine\nunsaved"), plan);
    const std::optional<QString> second = store.saveConflictCopy(QStringLiteral("Mine again"), plan);

    const QString after = QDateTime::currentDateTimeUtc().addSecs(12 * 3600).toString(pattern);
    ASSERT_TRUE(first && second);
    const QString folder = notesFolder() + u"/Work/";
    EXPECT_TRUE(*first == folder + u"Plan (conflict " + before + u").txt"
                || *first == folder + u"Plan (conflict " + after + u").txt")
        << first->toStdString();
    // Both copies have the same stamp only if the minute did not turn; otherwise there may be no
    // clash to number.
    if (before == after) {
        EXPECT_EQ(*second, folder + u"Plan (conflict " + before + u") 2.txt");
    }
    EXPECT_EQ(readFile(*first), "Mine\nunsaved");
    EXPECT_EQ(readFile(notesFolder() + u"/Work/Plan.txt"), "Plan\ntheirs");

    ASSERT_EQ(store.notes().size(), 3);
    const Note &copy = store.notes().at(1);
    EXPECT_EQ(copy.url, *first);
    EXPECT_EQ(copy.title, u"Mine");
    EXPECT_EQ(copy.preview, u"unsaved");
    // "Mine" is 4 bytes, the line break 1 and "unsaved" 7.
    EXPECT_EQ(copy.byteSize, 12);
    EXPECT_EQ(copy.folder, QStringLiteral("Work"));
    EXPECT_EQ(store.notes().at(0).url, *second);
}

TEST(NoteFileOperations, AConflictCopyWhoseFolderIsGoneGoesIntoTheRootElseGivesNothing)
{
    writeNote(QStringLiteral("Work/Plan.txt"), "Plan");
    NoteStore store;
    const Note plan = store.notes().at(0);
    // The note in hand still names the folder Work, so the copy has to discover while saving that
    // it is gone.
    ASSERT_TRUE(QDir(notesFolder() + u"/Work").removeRecursively());

    const std::optional<QString> copy = store.saveConflictCopy(QStringLiteral("Mine"), plan);
    ASSERT_TRUE(copy);
    EXPECT_EQ(QFileInfo(*copy).absolutePath(), notesFolder());
    EXPECT_TRUE(QFileInfo(*copy).fileName().startsWith(u"Plan (conflict ")) << copy->toStdString();
    EXPECT_EQ(readFile(*copy), "Mine");
    EXPECT_EQ(store.notes().at(0).folder, std::nullopt);

    // Now the fallback is gone too, and nothing can be written. The list keeps its two entries,
    // the plan and the first copy, as no rescan has taken place.
    ASSERT_TRUE(QDir(notesFolder()).removeRecursively());
    EXPECT_EQ(store.saveConflictCopy(QStringLiteral("Mine"), plan), std::nullopt);
    EXPECT_EQ(store.notes().size(), 2);
}

TEST(NoteFileOperations, DuplicatesAreNamedCopyThenNumbered)
{
    writeNote(QStringLiteral("Plan.txt"), "Plan\nsteps");
    NoteStore store;
    const Note plan = store.notes().at(0);

    const std::optional<Note> first = store.duplicate(plan);
    const std::optional<Note> second = store.duplicate(plan);
    ASSERT_TRUE(first && second);
    // The suffix is added to the name of the file being copied, so a copy of "Plan copy" is "Plan
    // copy copy" and does not take the next number.
    const std::optional<Note> ofCopy = store.duplicate(*first);

    EXPECT_EQ(fileName(first), u"Plan copy.txt");
    EXPECT_EQ(fileName(second), u"Plan copy 2.txt");
    EXPECT_EQ(fileName(ofCopy), u"Plan copy copy.txt");
    EXPECT_EQ(readFile(second->url), "Plan\nsteps");
    EXPECT_NE(second->id, plan.id);
    // The title comes from the text, so it is that of the original although the file name differs.
    EXPECT_EQ(second->title, plan.title);
    EXPECT_EQ(second->preview, plan.preview);
    EXPECT_EQ(second->byteSize, plan.byteSize);
    EXPECT_EQ(store.notes().at(0).id, ofCopy->id);

    // With its file gone the note cannot be copied. The count stays at four, the plan and three
    // copies, because the store has not looked at the disk since.
    ASSERT_TRUE(QFile::remove(plan.url));
    EXPECT_EQ(store.duplicate(plan), std::nullopt);
    EXPECT_EQ(store.notes().size(), 4);
}

TEST(NoteFileOperations, TheProgramsOwnSavesAreNotSeenAsOutsideChanges)
{
    NoteStore store;
    Reports reports(store);
    const QUuid lf = store.createNote().id;
    const QUuid crlf = store.createNote().id;
    const QString text = QStringLiteral("Список\nмолоко\nхлеб\n");

    store.save(text, lf);
    // Writes around the store, with the last argument asking for CRLF line ends. The store learns
    // of it through refreshMetadata(), which needs the same flag to arrive at the right size.
    ASSERT_EQ(AtomicWriter::write(text, store.note(crlf)->url, true), std::nullopt);
    store.refreshMetadata(crlf, text, true);

    EXPECT_EQ(store.note(lf)->byteSize, QFileInfo(store.note(lf)->url).size());
    EXPECT_EQ(store.note(crlf)->byteSize, QFileInfo(store.note(crlf)->url).size());
    // The text has three line breaks, and each takes one byte more as CRLF.
    EXPECT_EQ(store.note(crlf)->byteSize, store.note(lf)->byteSize + 3);
    // The rescan compares the files with what the store has recorded; a wrong size or date would
    // be reported as an outside change.
    store.syncFromDisk();
    EXPECT_EQ(reports.calls, 0);
}

TEST(NoteFileOperations, TheRecordedDateOfASaveIsTheFilesOwn)
{
    // A file system whose clock runs behind, or a write that ended later
    // than the program thinks: the file's date is what the rescan compares.
    NoteStore store;
    Reports reports(store);
    const Note note = store.createNote();
    const QString text = QStringLiteral("Plan");
    ASSERT_EQ(AtomicWriter::write(text, note.url, false), std::nullopt);
    // Three seconds back is far more than any rounding, so a store that recorded its own clock
    // would fail the comparison.
    const QDateTime fileDate = QDateTime::currentDateTimeUtc().addSecs(-3);
    setModified(note.url, fileDate);

    store.refreshMetadata(note.id, text);

    EXPECT_EQ(store.note(note.id)->modifiedAt, fileDate);
    store.syncFromDisk();
    EXPECT_EQ(reports.calls, 0);
}

TEST(NoteFileOperations, DeletingOnAFreshHomeTrashesTheFileAndCancelsItsRename)
{
    // The Trash lies under this folder, so the deletion has to create the directories it needs.
    ASSERT_TRUE(QDir(TestEnvironment::home() + u"/.local").removeRecursively());
    const NoteStore::Delays delays = shortDelays();
    NoteStore store(delays);
    const Note note = store.createNote();
    // Starts the delayed rename to "Plan.txt", which is still pending when the note is deleted.
    store.save(QStringLiteral("Plan"), note.id);

    store.deleteNote(note);

    EXPECT_EQ(store.note(note.id), std::nullopt);
    EXPECT_EQ(readFile(trashed(QStringLiteral("Untitled.txt"))), "Plan");
    // A Trash path that came out empty or relative would leave its "files" directory here.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("files"))));
    // Twice the delay is long enough for a rename that was not cancelled to show itself, either in
    // the notes folder or in the Trash.
    TestEnvironment::spin(delays.rename.count() * 2);
    EXPECT_TRUE(QDir(notesFolder()).isEmpty());
    EXPECT_FALSE(QFile::exists(trashed(QStringLiteral("Plan.txt"))));
}

TEST(NoteFileOperations, ANoteTheTrashRefusesStaysListedWithItsFile)
{
    makeTrashUnusable();
    writeNote(QStringLiteral("Plan.txt"), "Plan");
    NoteStore store;
    const Note note = store.notes().at(0);

    LogCapture log;
    // The file stays where it is, so the note must stay listed as well; dropping it would hide a
    // text that still exists.
    store.deleteNote(note);

    EXPECT_EQ(log.lines(QStringLiteral("Mossvane: move to Trash failed: ")).size(), 1);
    EXPECT_EQ(store.note(note.id), note);
    EXPECT_EQ(readFile(note.url), "Plan");
}

TEST(NoteFileOperations, ASaveThatCannotWriteTellsTheCallerWhy)
{
    NoteStore store(shortDelays());
    const Note note = store.createNote();
    // Removed after the note was made, so the store knows the note but has no place to write it.
    ASSERT_TRUE(QDir(store.folderURL()).removeRecursively());

    const std::optional<QString> failure = store.save(QStringLiteral("Plan"), note.id);

    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    // The title is taken from the text only after a successful write, so the list does not show
    // what the disk lacks.
    EXPECT_EQ(store.note(note.id)->title, QStringLiteral("Untitled"));
    // An unknown id also gives an empty result. No failure text therefore does not by itself prove
    // that something was written.
    EXPECT_EQ(store.save(QStringLiteral("Plan"), QUuid::createUuid()), std::nullopt);
}
