/*
 * Exercises how AppState brings a document into the editor: the size bounds that choose between an
 * immediate read, a background read, a read-only view and a refusal to open, and the detection of
 * encoding, line endings and language. Tests put files into the scratch or notes folder, build a
 * state with makeState() and check its getters. Where a load runs in the background, the test
 * waits for isLoading() to fall before it looks at the text. loadGeneration() is compared before
 * and after a step to tell whether the shown document was replaced or left alone. The later tests
 * check that a view left empty by a failed or refused read never overwrites, renames or trashes
 * the file behind it.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace AppTestSupport;

namespace {

QString writeFile(const QString &name, const QByteArray &bytes)
{
    // Opening with WriteOnly truncates, so a second call with the same name replaces the content.
    // The bytes are flushed when QFile's destructor closes the file on return, so callers can open
    // the path at once.
    const QString path = TestEnvironment::scratch() + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The small thresholds: 64 bytes or more load in the background, more than
// 128 bytes are read-only.
TEST(AppStateLoading, SizeDecidesBetweenReadingNowInTheBackgroundAndReadOnly)
{
    struct Case
    {
        qsizetype size;
        bool background;
        bool readOnly;
    };
    // Each bound is tried on both of its sides. The two differ in kind: 64 already loads in the
    // background, while 128 is still editable and only 129 is read-only.
    const Case cases[] = {{63, false, false}, {64, true, false}, {128, true, false}, {129, true, true}};
    const auto state = makeState();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray bytes(c.size, 'x');
        // Taken anew for each case, because one state serves them all and its counter keeps
        // growing from case to case.
        const qint64 generation = state->loadGeneration();
        state->openFile(writeFile(QStringLiteral("file.txt"), bytes));
        EXPECT_EQ(state->isLoading(), c.background);
        EXPECT_EQ(state->isReadOnly(), c.readOnly);
        if (c.background) {
            // During a background load the document is empty with zero counts, not the text left
            // by the previous case.
            EXPECT_EQ(state->currentText(), QString());
            EXPECT_EQ(state->stats().chars, 0);
            ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
        }
        EXPECT_EQ(state->currentText(), QString::fromLatin1(bytes));
        // A background load moves the counter twice, since the document is first emptied and later
        // filled; an immediate read moves it once. The 64-byte case thus ends at generation + 2,
        // the 63-byte one at generation + 1.
        EXPECT_EQ(state->loadGeneration(), generation + (c.background ? 2 : 1));
        // The counts come from a pass of their own after the text is in place, so they are waited
        // for, not compared at once.
        EXPECT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().chars == c.size; }));
    }
}

TEST(AppStateLoading, AResultForATabNoLongerActiveChangesNothing)
{
    const auto state = makeState();
    const QString large = writeFile(QStringLiteral("large.txt"), QByteArray(100'000, 'L'));
    const QString small = writeFile(QStringLiteral("small.txt"), "small");
    state->openFile(large);
    ASSERT_TRUE(state->isLoading());
    // Switching before any waiting leaves the result for large.txt to arrive while small.txt is
    // the active tab.
    state->openFile(small);
    EXPECT_FALSE(state->isLoading());
    EXPECT_EQ(state->currentText(), QStringLiteral("small"));
    const qint64 generation = state->loadGeneration();
    // A dropped result gives no signal to wait for, so the test only allows it time to arrive and
    // then checks that neither text nor generation moved.
    TestEnvironment::spin(300);
    EXPECT_EQ(state->currentText(), QStringLiteral("small"));
    EXPECT_EQ(state->loadGeneration(), generation);

    // Tab 0 is the one the state started with, so 1 is large.txt and 2 is small.txt. Leaving the
    // large file and coming straight back must still end with its whole text, whatever became of
    // the loads started before.
    state->activateTab(state->tabs().at(1)->id());
    state->activateTab(state->tabs().at(2)->id());
    state->activateTab(state->tabs().at(1)->id());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(state->currentText().size(), 100'000);
}

TEST(AppStateLoading, WhileALargeFileLoadsNoCountsOfThePreviousDocumentAreShown)
{
    const auto state = makeState();
    const QString previous = writeFile(QStringLiteral("previous.txt"), "three small words");
    const QString large = writeFile(QStringLiteral("large.txt"), QByteArray(100, 'L'));
    QList<qint64> countsWhileLoading;
    QObject::connect(state.get(), &AppState::statsChanged, state.get(), [&] {
        // Only what is published during the load is recorded. A late result for "three small
        // words" would add a 3 to the list, so the single 0 expected below rules it out.
        if (state->isLoading())
            countsWhileLoading.append(state->stats().words);
    });
    state->openFile(previous); // its statistics pass is under way
    state->openFile(large);
    ASSERT_TRUE(state->isLoading());
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().chars == 100; }));
    EXPECT_EQ(countsWhileLoading, QList<qint64> {0});
}

TEST(AppStateLoading, AFileReloadedWhileItsBackgroundWriteRunsShowsTheWrittenText)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.statsDelay = std::chrono::seconds(30); // no pass over the large text
    const auto state = makeState(thresholds);
    state->openFile(writeFile(QStringLiteral("grown.txt"), "small"));
    // These 4,000,006 characters make the write long enough for the reload to be requested while
    // it is still under way.
    const QString text = QStringLiteral("grown\n") + QString(4'000'000, u'x');
    TestTextView view(text);
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    state->flushCore(true); // the text goes to the chain of background writes
    // Called with no wait after the flush, when the disk may still hold "small". The size check
    // below passes only if the reload shows the text handed to the writer, not what the file held
    // before.
    state->loadCurrent();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }, 30'000));
    EXPECT_EQ(state->currentText().size(), text.size());
}

TEST(AppStateLoading, PublishesEncodingLineEndingsAndACleanDocumentAtTheStart)
{
    const auto state = makeState();
    state->setCursorLine(7);
    state->setCursorColumn(3);
    // CF opens a two-byte UTF-8 sequence, but F0 cannot continue one, so the bytes are not valid
    // UTF-8 and are read as CP1251. The editor's text holds a bare \n; the CRLF survives only in
    // lineEndings().
    state->openFile(writeFile(QStringLiteral("cp.txt"), "\xCF\xF0\xE8\r\n"));
    EXPECT_EQ(state->currentText(), QStringLiteral("При\n"));
    EXPECT_EQ(state->encodingName(), QStringLiteral("CP1251"));
    EXPECT_EQ(state->lineEndings(), QStringLiteral("CRLF"));
    EXPECT_EQ(state->cursorLine(), 1);
    EXPECT_EQ(state->cursorColumn(), 1);
    EXPECT_FALSE(state->isDirty());

    // A path with no file opens as an empty, clean document with the default encoding and line
    // ending, so CP1251 and CRLF must not carry over from the file before.
    state->openFile(TestEnvironment::scratch() + QStringLiteral("/missing.txt"));
    EXPECT_EQ(state->currentText(), QString());
    EXPECT_EQ(state->encodingName(), QStringLiteral("UTF-8"));
    EXPECT_EQ(state->lineEndings(), QStringLiteral("LF"));
    EXPECT_FALSE(state->isDirty());
}

TEST(AppStateLoading, LanguageComesFromTheOverrideTheExtensionOrTheText)
{
    const auto state = makeState();
    const QByteArray json = "{\"key\": 1}";
    state->openFile(writeFile(QStringLiteral("data.txt"), json));
    EXPECT_EQ(state->syntaxLanguage(), Language::json) << "a .txt file is sniffed";

    state->openFile(writeFile(QStringLiteral("script.py"), json));
    EXPECT_EQ(state->syntaxLanguage(), Language::python) << "detection is not replaced by sniffing";

    // The override belongs to the tab and is applied by the next load, where it wins over the .py
    // extension.
    state->activeTab()->setLanguageOverride(Language::rust);
    state->loadCurrent();
    EXPECT_EQ(state->syntaxLanguage(), Language::rust);
}

TEST(AppStateLoading, ClosingTheActiveNoteWhileItLoadsKeepsItsFile)
{
    // 100 bytes lie between the two small bounds: loaded in the background, yet not read-only, so
    // read-only protection is not what keeps the file here.
    writeNote(QStringLiteral("Big.txt"), QByteArray(100, 'b'));
    const auto state = makeState();
    const QUuid big = state->store().notes().first().id;
    ASSERT_TRUE(state->isLoading());
    ASSERT_EQ(state->liveText(), QString());
    // The live text is empty only because the load has not finished. Closing must not take that
    // for an emptied note.
    state->closeTab(*state->activeTabID());
    ASSERT_TRUE(state->store().note(big)) << "not sent to the Trash";
    EXPECT_TRUE(QFile::exists(state->store().note(big)->url));
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Untitled")});
}

TEST(AppStateLoading, ANoteGoesByItsRecordedSizeNotTheFile)
{
    const QString path = writeNote(QStringLiteral("Note.txt"), "short");
    const auto state = makeState();
    EXPECT_FALSE(state->isLoading());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(100, 'n'));
    // Closing flushes the 100 bytes to disk before loadCurrent() reads them; by that size alone
    // the note would load in the background.
    file.close();
    state->loadCurrent();
    EXPECT_FALSE(state->isLoading()) << "the store still records 5 bytes";
    EXPECT_EQ(state->currentText().size(), 100);
}

// Run as a user who may not read the files (mode 000), so that it also
// holds when the tests run as root.
TEST(AppStateLoading, AFileThatCannotBeReadIsShownReadOnlyAndNeverWrittenOver)
{
    if (OtherUser::ranTestInChild())
        return;
    const QByteArray secret(323, 's');
    const QString note = writeNote(QStringLiteral("Secret.txt"), secret, 10);
    const QString file = writeFile(QStringLiteral("locked.txt"), secret);
    for (const QString &path : {note, file})
        ASSERT_TRUE(QFile::setPermissions(path, {}));
    // Built from the same errno the read fails with, so the expected notice matches the system's
    // wording in any locale.
    const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));

    // Read at once, and editable by their size.
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.backgroundBytes = 4096;
    thresholds.readOnlyBytes = 8192;
    const auto state = makeState(thresholds);
    TestEditor editor(*state);
    ASSERT_EQ(state->store().note(*state->selectedNoteID())->url, note);
    EXPECT_EQ(state->notice(), u"Не удалось прочитать «Secret.txt»: " + reason);
    // At 323 bytes both files are far below the raised read-only bound of 8192, so only the failed
    // read can have made this true.
    EXPECT_TRUE(state->isReadOnly());
    EXPECT_FALSE(state->isDirty());
    editor.type(QStringLiteral("typed"));
    TestEnvironment::spin(300); // past the autosave

    state->openFile(file);
    EXPECT_EQ(state->notice(), u"Не удалось прочитать «locked.txt»: " + reason);
    EXPECT_TRUE(state->isReadOnly());
    editor.type(QStringLiteral("typed"));
    // Having nothing that may be written counts as success; a false here would mean a failed
    // write.
    EXPECT_TRUE(state->flushCore(false));

    // Back on the note, whose empty view is no reason to trash it on closing,
    // nor its unknown title one to rename it.
    state->activateTab(state->tabs().first()->id());
    state->closeTab(state->activeTab()->id());
    for (const QString &path : {note, file}) {
        SCOPED_TRACE(path.toStdString());
        // The mode has to be restored before the check, as this user cannot read the file either.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_EQ(FileFixtures::readFile(path), secret);
    }
}

TEST(AppStateLoading, AFileReadAgainAfterAFailedReadIsEditableAgain)
{
    const QString path = writeFile(QStringLiteral("later.txt"), "later");
    const auto state = makeState();
    state->openFile(path);
    ASSERT_TRUE(QFile::remove(path));
    // The path still exists, so this is a failed read and not the empty document a missing file
    // gives.
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file was: no regular file to read
    state->loadCurrent();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    EXPECT_EQ(state->notice(), QStringLiteral("Не удалось прочитать «later.txt»: это не обычный файл"));
    EXPECT_TRUE(state->isReadOnly());

    ASSERT_TRUE(QDir().rmdir(path));
    FileFixtures::writeFile(path, "later");
    state->loadCurrent();
    // The read-only state came from the failure alone, so the next successful read has to lift it.
    EXPECT_FALSE(state->isReadOnly());
    EXPECT_EQ(state->currentText(), QStringLiteral("later"));
}

// Sparse files: nothing of them may be read, so they cost no disk and no time.
QString writeSparse(const QString &path, qint64 size)
{
    FileFixtures::writeFile(path, "");
    // Growing a file by resize makes the added range read as zero bytes without writing them.
    QFile(path).resize(size);
    return path;
}

TEST(AppStateLoading, AFileAboveTheOpeningSizeIsNotOpenedAndSaysSo)
{
    AppState::Thresholds thresholds = smallThresholds();
    // Only the opening bound returns to its default, the one the notice below names; the other
    // bounds stay small.
    thresholds.openBytes = AppState::Thresholds().openBytes;
    const auto state = makeState(thresholds);
    const QStringList before = tabTitles(*state);
    const qint64 generation = state->loadGeneration();

    state->openFile(writeSparse(TestEnvironment::scratch() + u"/huge.log", thresholds.openBytes + 1));
    EXPECT_EQ(tabTitles(*state), before);
    EXPECT_EQ(state->loadGeneration(), generation) << "the active document was left alone";
    EXPECT_EQ(state->notice(), QStringLiteral("«huge.log» не открыт: файлы больше 64 МБ слишком велики, чтобы их открыть"));
}

TEST(AppStateLoading, ANoteAboveTheOpeningSizeShowsNothingAndIsNeverWrittenOver)
{
    // One that opens read-only at the very bound, one that is not read.
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.openBytes = 256;
    const QString atBound = writeNote(QStringLiteral("Bound.txt"), QByteArray(256, 'b'), 10);
    // One byte past the opening bound of 256, while Bound.txt sits exactly on it and still opens.
    const QString above = writeSparse(writeNote(QStringLiteral("Huge.txt"), ""), 257);
    const auto state = makeState(thresholds);
    TestEditor editor(*state);
    ASSERT_EQ(state->store().note(*state->selectedNoteID())->url, above);
    EXPECT_EQ(state->readOnlyReason(), AppState::ReadOnlyReason::tooLargeToOpen);
    EXPECT_EQ(state->currentText(), QString());
    ASSERT_TRUE(state->notice());
    EXPECT_TRUE(state->notice()->startsWith(u"«Huge.txt» не открыт")) << state->notice()->toStdString();
    editor.type(QStringLiteral("typed"));
    EXPECT_TRUE(state->flushCore(false));

    state->openNote(state->store().noteAt(atBound)->id);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    EXPECT_EQ(state->readOnlyReason(), AppState::ReadOnlyReason::large);
    EXPECT_EQ(state->currentText().size(), 256);

    // Closing its tab neither trashes nor renames it.
    state->closeTab(state->tabs().first()->id());
    // The file must still be 257 zero bytes; the word typed into its empty view would show up
    // here.
    EXPECT_EQ(FileFixtures::readFile(above), QByteArray(257, '\0'));
}

} // namespace
