/*
 * Checks that renaming or deleting a notes subfolder takes the open note's latest text along,
 * whether that text is still unsaved in the editor or already on its way to disk in the
 * background. The tests put a note in a subfolder, build the state so that this note opens,
 * replace its text, and then change the folder. The results are read from the renamed folder or
 * from the Trash of the test home. When the text cannot be written, the folder change must not
 * happen at all.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace AppTestSupport;

// A folder goes to the Trash with its contents, so a note inside it is found under the folder's
// name, as in "Работа/План.txt".
QString trashed(const QString &relativePath)
{
    return TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/") + relativePath;
}

// The newest note, in the subfolder "Работа", opens at start.
QString writeActiveNoteInFolder()
{
    QDir(notesFolder()).mkpath(QStringLiteral("Работа"));
    writeNote(QStringLiteral("Старая.txt"), "Старая", 100);
    return writeNote(QStringLiteral("Работа/План.txt"), "План", 10);
}

// No autosave comes between the typing and the folder change.
AppState::Thresholds withoutAutosave()
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.autosaveDelay = std::chrono::seconds(60);
    return thresholds;
}

TEST(AppStateFolders, RenamingAFolderWritesTheActiveNoteInsideFirst)
{
    writeActiveNoteInFolder();
    const auto state = makeState(withoutAutosave());
    TestEditor editor(*state);
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("План"));
    // The first line stays "План", so the title and file name do not change and the note can be
    // looked up under the same name in the renamed folder.
    editor.type(QStringLiteral("План\nдописано"));

    state->renameFolder(QStringLiteral("Работа"), QStringLiteral("Проекты"));

    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Проекты/План.txt")), "План\nдописано");
    // A write to the old path after the rename could bring the old folder back, which this would
    // show.
    EXPECT_FALSE(QFileInfo::exists(notesFolder() + QStringLiteral("/Работа")));
    EXPECT_FALSE(state->isDirty());
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("План"));
}

TEST(AppStateFolders, DeletingAFolderTrashesTheActiveNotesLatestText)
{
    writeActiveNoteInFolder();
    const auto state = makeState(withoutAutosave());
    TestEditor editor(*state);
    editor.type(QStringLiteral("План\nпоследняя правка"));

    state->deleteFolder(QStringLiteral("Работа"));

    EXPECT_EQ(FileFixtures::readFile(trashed(QStringLiteral("Работа/План.txt"))), "План\nпоследняя правка");
    EXPECT_TRUE(state->store().folders().isEmpty());
}

TEST(AppStateFolders, AFolderWithABackgroundWriteUnderWayIsDeletedWithThatText)
{
    QDir(notesFolder()).mkpath(QStringLiteral("Работа"));
    writeNote(QStringLiteral("Работа/Large.txt"), "Large", 10);
    AppState::Thresholds thresholds = smallThresholds();
    // Keeps the statistics pass over the four million characters out of the test's running time.
    thresholds.statsDelay = std::chrono::seconds(30);
    auto state = makeState(thresholds);
    const QString text = QStringLiteral("Large\n") + QString(4'000'000, u'x');
    TestTextView view(text);
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    // Hands the text to the background writer, so the write may still be running when the deletion
    // begins; the deletion has to let it finish first.
    state->flushCore(true);

    state->deleteFolder(QStringLiteral("Работа"));

    // The text is plain ASCII, so its 4,000,006 characters are as many bytes in UTF-8. A smaller
    // size would mean that the old or a partial text was trashed.
    EXPECT_EQ(QFileInfo(trashed(QStringLiteral("Работа/Large.txt"))).size(), text.size());
    // The state was given the address of `view`, which is declared later and would otherwise be
    // destroyed first.
    state.reset();
}

TEST(AppStateFolders, AFailedWriteOfTheActiveNoteStopsTheFolderChange)
{
    const std::pair<const char *, std::function<void(AppState &)>> changes[] = {
        {"rename", [](AppState &state) { state.renameFolder(QStringLiteral("Работа"), QStringLiteral("Проекты")); }},
        {"delete", [](AppState &state) { state.deleteFolder(QStringLiteral("Работа")); }},
    };
    for (const auto &[name, change] : changes) {
        SCOPED_TRACE(name);
        // The previous round leaves a folder at the note's path, so the next one needs an empty
        // start.
        QDir(notesFolder()).removeRecursively();
        const QString path = writeActiveNoteInFolder();
        const auto state = makeState(withoutAutosave());
        TestEditor editor(*state);
        editor.type(QStringLiteral("План\nне потерять"));
        // A folder where the note's file was: the write cannot replace it.
        ASSERT_TRUE(QFile::remove(path));
        FileFixtures::writeFile(path + QStringLiteral("/inside"), "x");

        change(*state);

        ASSERT_TRUE(state->notice());
        EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: ")))
            << state->notice()->toStdString();
        // The folder on disk and the store's list must both still have the old name, and the text
        // must stay unsaved in the editor so that it can be written later.
        EXPECT_TRUE(QFileInfo(notesFolder() + QStringLiteral("/Работа")).isDir());
        EXPECT_EQ(state->store().folders(), QStringList {QStringLiteral("Работа")});
        EXPECT_TRUE(state->isDirty());
        EXPECT_EQ(editor.text(), QStringLiteral("План\nне потерять"));
    }
}

} // namespace
