/*
 * Checks how edited text reaches the disk and what the state says about it. A test types through a
 * TestEditor, calls flushCore or lets the autosave run, then compares the file's bytes with the
 * unsaved flag, the notice and the encoding name. flushCore(false) writes before it returns;
 * flushCore(true) may leave a large text to the background, so those results are awaited with
 * waitUntil, and spin gives an unwanted late effect time to show. Loops over write paths,
 * blockages or operations reuse the same file names, so their passes share the folders on disk.
 */
#include "AppTestSupport.h"

#include "store/AtomicWriter.h"
#include "support/FileFixtures.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using FileFixtures::readFile;
using FileFixtures::writeFile;

namespace {

// Texts of 64 bytes or more are written in the background; nothing here is
// large enough to be read-only.
AppState::Thresholds writingThresholds()
{
    AppState::Thresholds t = smallThresholds();
    // Far above the 4 MiB that bigText makes, so typed texts stay editable. The cast comes before
    // the shift because 1 << 40 does not fit an int.
    t.readOnlyBytes = qint64(1) << 40;
    // Long enough for a notice to be still there when a test looks at it after waiting.
    t.noticeLifetime = std::chrono::seconds(30);
    return t;
}

// A new file in a folder of its own, shown by a state. The test takes the
// folder away, and the file's vanishing would make the document unsaved on
// its own: the state does not look for it.
struct ShownFile
{
    QString folder;
    QString path;
    std::unique_ptr<AppState> state;
};

ShownFile showNewFile(const QString &name, const QByteArray &bytes)
{
    const QString folder = TestEnvironment::scratch() + QStringLiteral("/folder");
    const QString path = writeFile(folder + u'/' + name, bytes);
    AppState::Thresholds thresholds = writingThresholds();
    thresholds.fileCheckDelay = std::chrono::hours(1);
    auto state = makeState(thresholds);
    state->openFile(path);
    return {folder, path, std::move(state)};
}

// Two ways a folder refuses every write, and how it comes back: a file
// stands where it should be, or its permissions forbid writing.
struct FolderBlockage
{
    const char *name;
    // These return void because ASSERT_TRUE needs it. A failed one ends just the function it
    // stands in; the calling test goes on with the failure recorded.
    void (*block)(const QString &folder);
    void (*unblock)(const QString &folder);
};
const FolderBlockage blockages[] = {
    {"a file in the folder's place",
     [](const QString &folder) {
         // The folder is set aside, not deleted, so the document's file comes back with it
         // unchanged.
         ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
         writeFile(folder, "in the way");
     },
     [](const QString &folder) {
         // The blocking file has to go first, or the folder could not take its name back.
         QFile::remove(folder);
         ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
     }},
    {"a read-only folder",
     [](const QString &folder) { ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)); },
     [](const QString &folder) {
         ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
     }},
};

// For tests that go on to read what loading sets, such as the line endings or the read-only flag.
bool settled(AppState &state)
{
    return TestEnvironment::waitUntil([&] { return !state.isLoading(); });
}

// A write made on the spot, and one made by the chain of background writes.
struct WritePath
{
    const char *name;
    bool background;
};
constexpr WritePath writePaths[] = {{"on the spot", false}, {"in the background", true}};

// The head, a line break and 4 << 20 = 4194304 letters, far over the 64 bytes from which a text is
// written in the background. As the head is the first line, startsWith on the file tells which
// text landed, and a note takes its title from it.
QString bigText(const QString &head)
{
    return head + u'\n' + QString(4 << 20, u'x');
}

TEST(AppStateAutosave, AFlushOfACleanDocumentLeavesTheFileAlone)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), "on disk");
    const auto state = makeState(writingThresholds());
    state->openFile(path);
    TestEditor editor(*state);
    // The outside change is the probe: a flush that wrote anything would put "on disk" back.
    writeFile(path, "changed by another program");
    state->flushCore(false);
    state->flushCore(true);
    EXPECT_EQ(readFile(path), "changed by another program");
}

TEST(AppStateAutosave, ALargeTextGoesToTheBackgroundAndTheSaveCommandWritesOnTheSpot)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), "small");
    const auto state = makeState(writingThresholds());
    state->openFile(path);
    TestEditor editor(*state);

    editor.type(bigText(QStringLiteral("first")));
    state->flushCore(true);
    // Read without waiting: the document counts as saved as soon as its text is handed over,
    // before the write has landed.
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(state->activeTab()->isDirty());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return readFile(path).startsWith("first"); }));

    editor.type(bigText(QStringLiteral("second")));
    // The second text may still be on its way when the third is written on the spot. That write
    // has to come after it, or the older text would end up on disk.
    state->flushCore(true);
    editor.type(bigText(QStringLiteral("third")));
    state->flushCore(false);
    EXPECT_TRUE(readFile(path).startsWith("third")) << "the synchronous write came before the background one";
    // Time for a background write of the second text to land late, which the check after it would
    // catch.
    TestEnvironment::spin(100);
    EXPECT_TRUE(readFile(path).startsWith("third"));
}

TEST(AppStateAutosave, NotesKeepTheirLineEndingsAndTheirRecordedSizeMatchesTheDisk)
{
    for (const WritePath &c : writePaths) {
        SCOPED_TRACE(c.name);
        const QString path = writeNote(QStringLiteral("Crlf.txt"), "Crlf\r\nsecond line\r\n", 100);
        const auto state = makeState(writingThresholds());
        ASSERT_TRUE(settled(*state));
        ASSERT_EQ(state->lineEndings(), QStringLiteral("CRLF"));
        TestEditor editor(*state);
        const QString text = c.background ? bigText(QStringLiteral("Crlf")) : QStringLiteral("Crlf\nthird\nline\n");
        // A reload would change this number, so an equal one at the end shows that the editor kept
        // its text.
        const qint64 generation = state->loadGeneration();
        editor.type(text);
        state->flushCore(c.background);

        // The editor holds bare \n and the file gets \r\n: the short text is 16 characters with
        // three breaks, so 19 bytes on disk. The recorded size must be that of the file, 19, not
        // 16.
        QByteArray expected = text.toUtf8();
        expected.replace("\n", "\r\n");
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return readFile(path) == expected; }));
        const QUuid id = *state->selectedNoteID();
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->store().note(id)->byteSize == expected.size(); }));
        EXPECT_EQ(state->store().note(id)->modifiedAt, QFileInfo(path).lastModified());

        // The rescan that the write causes must not take it for an outside change.
        state->store().syncFromDisk();
        TestEnvironment::spin(150);
        EXPECT_EQ(state->loadGeneration(), generation);
        EXPECT_FALSE(state->notice());
        EXPECT_FALSE(state->isDirty());
        QFile::remove(path);
    }
}

// A write that takes longer than the own-write window: its own event must
// still be recognised, so the document is not reloaded under the caret.
TEST(AppStateAutosave, TheOwnWriteWindowStartsWhenABackgroundWriteLands)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), "small");
    AppState::Thresholds thresholds = writingThresholds();
    thresholds.ownWriteWindow = std::chrono::milliseconds(600);
    const auto state = makeState(thresholds);
    state->openFile(path);
    TestEditor editor(*state);
    // The sleep stands before the real rename, so the file changes 900 ms after the write reaches
    // this point. A window of 600 ms counted from the start of the write would be over by then;
    // one counted from the landing is still open.
    const auto previous = AtomicWriter::testing::setRenameFunction([](const char *from, const char *to) {
        QThread::msleep(900);
        return ::rename(from, to);
    });
    const qint64 generation = state->loadGeneration();
    editor.type(bigText(QStringLiteral("slow")));
    state->flushCore(true);
    const bool landed = TestEnvironment::waitUntil([&] { return readFile(path).startsWith("slow"); });
    // Put back before the assertion, because a failed ASSERT_TRUE leaves the test at once and
    // later tests would keep the slow rename.
    AtomicWriter::testing::setRenameFunction(previous);
    ASSERT_TRUE(landed);

    // Lets the event of the write arrive while the 600 ms window is open.
    TestEnvironment::spin(150);
    EXPECT_EQ(state->loadGeneration(), generation);
}

// The first line becomes the tab's title, and its "#!" line makes the text a shell script. A
// language chosen by hand on the tab then wins: the second script is flushed too, but the language
// stays plain.
TEST(AppStateAutosave, AFlushRetitlesTheNoteTabAndRecognisesAScript)
{
    writeNote(QStringLiteral("Plain.txt"), "Plain");
    const auto state = makeState(writingThresholds());
    TestEditor editor(*state);
    editor.type(QStringLiteral("#!/bin/sh\necho hi\n"));
    state->flushCore(false);
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("#!/bin/sh"));
    EXPECT_EQ(state->syntaxLanguage(), Language::shell);

    state->activeTab()->setLanguageOverride(Language::plain);
    state->setSyntaxLanguage(Language::plain);
    editor.type(QStringLiteral("#!/bin/bash\n"));
    state->flushCore(false);
    EXPECT_EQ(state->syntaxLanguage(), Language::plain);
}

TEST(AppStateAutosave, ALegacyEncodingIsAnnouncedOnceAfterTheFirstWriteInUtf8)
{
    for (const WritePath &c : writePaths) {
        SCOPED_TRACE(c.name);
        // "Привет" in Windows-1251.
        const QString path =
            writeFile(TestEnvironment::scratch() + QStringLiteral("/legacy.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2");
        const auto state = makeState(writingThresholds());
        state->openFile(path);
        ASSERT_EQ(state->encodingName(), QStringLiteral("CP1251"));
        TestEditor editor(*state);
        const QString text = c.background ? bigText(QStringLiteral("Привет")) : QStringLiteral("Привет, мир");

        editor.type(text);
        state->flushCore(c.background);
        // The name changes once the write has succeeded, so after this wait the notice and the
        // file can be read directly, also on the background path.
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->encodingName() == u"UTF-8"; }));
        EXPECT_EQ(state->notice(), QStringLiteral("Файл был в CP1251 — пересохранён в UTF-8"));
        EXPECT_EQ(readFile(path), text.toUtf8());

        // Cleared so that a repeated announcement would show. The added "!" makes the document
        // unsaved again, since a flush of a clean one writes nothing.
        state->clearNotice();
        editor.type(text + u'!');
        state->flushCore(false);
        EXPECT_FALSE(state->notice());
    }
}

TEST(AppStateAutosave, AUtf16DocumentIsWrittenInUtf8WithoutANotice)
{
    // The size is given because the text contains zero bytes, at which a plain C string would end.
    // FF FE is the byte order mark, followed by "hi" in two bytes per letter.
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/wide.txt"), QByteArray("\xFF\xFEh\0i\0", 6));
    const auto state = makeState(writingThresholds());
    state->openFile(path);
    ASSERT_EQ(state->encodingName(), QStringLiteral("UTF-16"));
    TestEditor editor(*state);
    editor.type(QStringLiteral("hi!"));
    state->flushCore(false);
    EXPECT_EQ(readFile(path), "hi!");
    // The name still tells how the file was opened, although it now holds the three bytes of
    // "hi!".
    EXPECT_EQ(state->encodingName(), QStringLiteral("UTF-16"));
    EXPECT_FALSE(state->notice());
}

// The folder of the open file is replaced by a file of the same name, so
// every write fails, then the folder comes back.
TEST(AppStateAutosave, AFailedWriteKeepsTheTextUnsavedAndTheNextFlushRetries)
{
    for (const WritePath &c : writePaths) {
        SCOPED_TRACE(c.name);
        // A CP1251 file makes a second effect visible: the encoding name and its notice must wait
        // for a write that succeeds, not for an attempt.
        const auto [folder, path, state] = showNewFile(QStringLiteral("legacy.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2");
        TestEditor editor(*state);
        blockages[0].block(folder);

        const QString text = c.background ? bigText(QStringLiteral("mine")) : QStringLiteral("mine");
        editor.type(text);
        state->flushCore(c.background);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
        EXPECT_TRUE(state->notice()->startsWith(u"Не удалось сохранить: ")) << state->notice()->toStdString();
        // On the background path handing the text over has already cleared both flags, so the
        // failure has to set them again.
        EXPECT_TRUE(state->isDirty());
        EXPECT_TRUE(state->activeTab()->isDirty());
        EXPECT_EQ(state->encodingName(), QStringLiteral("CP1251"));
        EXPECT_FALSE(state->activeTab()->encodingNoticeShown());
        EXPECT_EQ(editor.text(), text);

        blockages[0].unblock(folder);
        // Nothing is typed before this flush. It writes only because the failed attempt left the
        // document unsaved.
        state->flushCore(false);
        EXPECT_EQ(readFile(path), text.toUtf8());
        EXPECT_FALSE(state->isDirty());
        EXPECT_EQ(state->encodingName(), QStringLiteral("UTF-8"));
        QDir(folder).removeRecursively();
    }
}

// The test runs as a user whom permissions bind.
TEST(AppStateAutosave, AFailedSaveIsSaidOnceUntilAWriteOfTheDocumentSucceeds)
{
    // Permissions do not stop the superuser, for whom the read-only folder would block nothing.
    // The body therefore runs in a child, and the process that started it leaves here.
    if (OtherUser::ranTestInChild())
        return;
    for (const FolderBlockage &c : blockages) {
        SCOPED_TRACE(c.name);
        const auto [folder, path, state] = showNewFile(QStringLiteral("doc.txt"), "on disk");
        TestEditor editor(*state);
        c.block(folder);

        // No flush follows: the autosave has to try, fail and report on its own.
        editor.type(QStringLiteral("one"));
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
        EXPECT_TRUE(state->notice()->startsWith(u"Не удалось сохранить: ")) << state->notice()->toStdString();
        EXPECT_GT(state->notice()->size(), QStringLiteral("Не удалось сохранить: ").size()) << "the reason is named";
        EXPECT_TRUE(state->isDirty());
        EXPECT_EQ(editor.text(), QStringLiteral("one"));

        // With the first notice cleared, one that appears after the next failed autosave could
        // only be new. The document must stay unsaved even though nothing is said.
        state->clearNotice();
        editor.type(QStringLiteral("two"));
        TestEnvironment::spin(400); // past the autosave
        EXPECT_FALSE(state->notice()) << state->notice()->toStdString();
        EXPECT_TRUE(state->isDirty());

        c.unblock(folder);
        editor.type(QStringLiteral("three"));
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
        EXPECT_EQ(readFile(path), "three");

        // A write succeeded in between: the next failure is said again, also
        // that of the Save command before the autosave has run.
        c.block(folder);
        editor.type(QStringLiteral("four"));
        // Called right after typing, so this is the first attempt for "four". It returns false for
        // the failed write, and the notice is there without waiting.
        EXPECT_FALSE(state->flushCore(false));
        EXPECT_TRUE(state->notice().has_value());
        EXPECT_TRUE(state->isDirty());
        // Comes before the removal: until then the first blockage keeps the document's folder
        // under its ".away" name, and the second forbids deleting what is in it.
        c.unblock(folder);
        QDir(folder).removeRecursively();
    }
}

TEST(AppStateAutosave, ChangingTheLineEndingsRewritesTheDocumentAfterThePause)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), "a\nb\n");
    const auto state = makeState(writingThresholds());
    state->openFile(path);
    // "LF" is what the document already has; "crlf" and "CR" are not accepted names, as case
    // counts. None of them may make the document unsaved.
    for (const char *ignored : {"LF", "crlf", "CR"}) {
        state->setLineEndings(QString::fromLatin1(ignored));
        EXPECT_FALSE(state->isDirty()) << ignored;
        EXPECT_FALSE(state->notice()) << ignored;
    }

    state->setLineEndings(QStringLiteral("CRLF"));
    EXPECT_TRUE(state->isDirty());
    EXPECT_TRUE(state->activeTab()->isDirty());
    EXPECT_EQ(state->notice(), QStringLiteral("Переносы строк: CRLF — файл будет пересохранён"));
    // The change is only announced so far. No flush is called, so the autosave alone turns the 4
    // bytes into 6.
    EXPECT_EQ(readFile(path), "a\nb\n");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
    EXPECT_EQ(readFile(path), "a\r\nb\r\n");
}

// While a large document loads, the view and `currentText` are empty.
TEST(AppStateAutosave, NothingIsWrittenOverADocumentThatIsStillLoading)
{
    const QByteArray content(1 << 20, 'z');
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/large.txt"), content);
    const auto state = makeState(writingThresholds());
    TestEditor editor(*state);
    state->openFile(path);
    // The rest means something only if loading is still under way here, which 1 MiB is large
    // enough for.
    ASSERT_TRUE(state->isLoading());
    // Each of these calls could lead to a write, and with the view still empty it would replace
    // the file by nothing.
    state->setLineEndings(QStringLiteral("CRLF"));
    state->editorTextDidChange();
    state->flushCore(false);
    state->flushCore(true);
    ASSERT_TRUE(settled(*state));

    EXPECT_EQ(readFile(path), content);
    // A request made while loading is dropped, not kept for later.
    EXPECT_EQ(state->lineEndings(), QStringLiteral("LF"));
    EXPECT_FALSE(state->isDirty());
    EXPECT_EQ(editor.text().size(), content.size());
}

TEST(AppStateAutosave, AReadOnlyDocumentKeepsItsLineEndingsAndItsFile)
{
    // Over the read-only limit of the small thresholds, with undecodable bytes.
    const QByteArray content = QByteArray("caf\xE9\n", 5).repeated(40);
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/large.txt"), content);
    // The plain thresholds are meant here: writingThresholds lifts the read-only limit, and the 5
    // * 40 = 200 bytes would open as editable.
    const auto state = makeState();
    state->openFile(path);
    ASSERT_TRUE(settled(*state));
    ASSERT_TRUE(state->isReadOnly());

    state->setLineEndings(QStringLiteral("CRLF"));
    state->flushCore(false);

    EXPECT_EQ(state->lineEndings(), QStringLiteral("LF"));
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(state->notice());
    // The byte E9 followed by a line break is not valid UTF-8, so even a rewrite of unchanged text
    // could alter the file.
    EXPECT_EQ(readFile(path), content);
}

TEST(AppStateAutosave, RenamingMovingOrDeletingANoteWaitsForItsPendingWrite)
{
    struct Case
    {
        const char *name;
        std::function<void(AppState &, const QUuid &)> operation;
        // The path under the notes folder where the text must end up; empty if no file is to be
        // left.
        std::optional<QString> landsAs;
    };
    const Case cases[] = {
        {"renamed after its title",
         [](AppState &state, const QUuid &id) { state.store().renameIfNeeded(id); },
         QStringLiteral("/New title.txt")},
        {"moved into a folder",
         [](AppState &state, const QUuid &id) {
             state.store().createFolder(QStringLiteral("Archive"));
             state.store().moveNote(id, QStringLiteral("Archive"));
         },
         QStringLiteral("/Archive/Old title.txt")},
        {"deleted", [](AppState &state, const QUuid &id) { state.deleteNote(*state.store().note(id)); },
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString old = writeNote(QStringLiteral("Old title.txt"), "Old title");
        const auto state = makeState(writingThresholds());
        TestEditor editor(*state);
        // The new first line differs from the file name, so the rename has something to do, while
        // the moved note keeps its old name.
        const QString text = bigText(QStringLiteral("New title"));
        editor.type(text);
        state->flushCore(true);
        // Runs straight after the flush, without waiting, so the background write may still be
        // pending. If it landed after the operation, it would create the file again under the old
        // path.
        c.operation(*state, *state->selectedNoteID());

        TestEnvironment::spin(200);
        EXPECT_FALSE(QFileInfo::exists(old)) << "a late write brought the old name back";
        if (c.landsAs) {
            EXPECT_EQ(readFile(notesFolder() + *c.landsAs), text.toUtf8());
        }
        // The next pass writes a note of the same name and must not find the files of this one.
        QDir(notesFolder()).removeRecursively();
    }
}

TEST(AppStateAutosave, AWriteStillQueuedWhenTheStateGoesReachesTheDisk)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/doc.txt"), "old");
    auto state = makeState(writingThresholds());
    state->openFile(path);
    TestEditor editor(*state);
    const QString first = bigText(QStringLiteral("first"));
    const QString last = bigText(QStringLiteral("last"));
    editor.type(first);
    state->flushCore(true);
    editor.type(last);
    state->flushCore(true);
    // Destroying the state has to finish the queue, in order: the file is read right after it with
    // no wait, and must hold the last text, not the first.
    state.reset();
    EXPECT_EQ(readFile(path), last.toUtf8());
}

} // namespace
