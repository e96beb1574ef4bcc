/*
 * Checks saving the active document under another name, from the request the save dialog receives
 * to the bytes on disk and the tab that results. Each test installs a replacement dialog with
 * setSavePanel and then calls saveAsPanel, which has run the dialog and tried the write by the
 * time it returns. The results are then read from the captured request, the target file, the
 * active tab and the notice.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include "platform/UserDefaults.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// A Save As dialog that answers `path` (none: cancelled) and remembers what
// it was asked.
AppState::SavePanel answering(std::optional<QString> path, std::optional<AppState::SavePanelRequest> *seen)
{
    // The answer is copied into the closure, but `seen` is a pointer, so the caller's optional has
    // to outlive the panel. It stays empty if the dialog is never asked.
    return [path, seen](const AppState::SavePanelRequest &request) {
        *seen = request;
        return path;
    };
}

} // namespace

TEST(AppStateSaveAs, ACrlfNoteSavedUnderANewNameKeepsCrLfAndTheTabFollowsTheFile)
{
    writeNote(QStringLiteral("Plan.txt"), "Plan: week\r\nmonday\r\n");
    auto state = makeState();
    TestEditor editor(*state);
    editor.type(QStringLiteral("Plan: week\nmonday\ntuesday\n"));
    const QString target = TestEnvironment::scratch() + QStringLiteral("/plan.md");
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(target, &seen));

    state->saveAsPanel();

    ASSERT_TRUE(seen);
    // The proposal comes from the text's first line, "Plan: week", and not from the file name
    // Plan.txt; the colon becomes a dash.
    EXPECT_EQ(seen->fileName, QStringLiteral("Plan- week.txt"));
    EXPECT_EQ(seen->selectedExt, QStringLiteral("txt"));
    // The editor holds bare line feeds. The CRLF found on loading is put back for each line, the
    // newly typed "tuesday" included.
    EXPECT_EQ(FileFixtures::readFile(target), QByteArray("Plan: week\r\nmonday\r\ntuesday\r\n"));
    // The note was written first, as any leaving of a document does.
    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Plan.txt")),
              QByteArray("Plan: week\r\nmonday\r\ntuesday\r\n"));
    const EditorTab *tab = state->activeTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->source(), TabSource::file(target));
    EXPECT_EQ(tab->title(), QStringLiteral("plan.md"));
    EXPECT_FALSE(tab->isDirty());
    EXPECT_FALSE(state->isDirty());
    EXPECT_EQ(state->notice(), QStringLiteral("Сохранено: ") + target);
    // The session record holds a file tab's path as the base64 form of its UTF-8 bytes, so the
    // search is for that form.
    EXPECT_TRUE(UserDefaults::object(QStringLiteral("session.v1"))->toByteArray().contains(target.toUtf8().toBase64()));

    // Later edits go to the new file, which is the program's own version.
    editor.type(QStringLiteral("moved\n"));
    ASSERT_TRUE(state->flushCore(false));
    EXPECT_EQ(FileFixtures::readFile(target), QByteArray("moved\r\n"));
    EXPECT_EQ(state->notice(), QStringLiteral("Сохранено: ") + target) << "no outside change to tell of";
}

TEST(AppStateSaveAs, AFileTabProposesItsOwnNameAndFolder)
{
    const QString path = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/tool.py"), "print(1)\n");
    auto state = makeState();
    state->openFile(path);
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(std::nullopt, &seen));

    state->saveAsPanel();

    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->fileName, QStringLiteral("tool.py"));
    EXPECT_EQ(seen->selectedExt, QStringLiteral("py"));
    EXPECT_EQ(seen->directory, QFileInfo(path).absolutePath());
    // Cancelled: the tab stays as it was.
    EXPECT_EQ(state->activeTab()->source(), TabSource::file(path));
    EXPECT_FALSE(state->notice());
}

TEST(AppStateSaveAs, SavingIntoAMissingFolderShowsTheFailureAndKeepsTheTab)
{
    writeNote(QStringLiteral("Idea.txt"), "Idea\n");
    auto state = makeState();
    std::optional<AppState::SavePanelRequest> seen;
    // Nothing creates the folder `missing`, so the write fails only after the dialog has given its
    // answer.
    state->setSavePanel(answering(TestEnvironment::scratch() + QStringLiteral("/missing/idea.txt"), &seen));

    state->saveAsPanel();

    ASSERT_TRUE(state->notice());
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: "))) << state->notice()->toStdString();
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Idea"));
    // The source must still be a note: a tab moved to the new path before the write succeeded
    // would send later edits to a place that cannot be written.
    EXPECT_TRUE(state->activeTab()->source().noteID());
}

TEST(AppStateSaveAs, ADocumentStillLoadingIsNotWritten)
{
    // Over the small background bound: read off the main thread.
    const QString path = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/big.txt"),
                                                 QByteArray(100'000, 'x'));
    auto state = makeState();
    state->openFile(path);
    // The load has to be under way at this point, or the save would be allowed and the refusal
    // would go untested.
    ASSERT_TRUE(state->isLoading());
    const QString target = TestEnvironment::scratch() + QStringLiteral("/copy.txt");
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(target, &seen));

    state->saveAsPanel();

    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: ")));
    EXPECT_EQ(state->activeTab()->source(), TabSource::file(path));
}

TEST(AppStateSaveAs, ATabClosedWhileTheDialogIsOpenIsNotWritten)
{
    writeNote(QStringLiteral("Old.txt"), "Old\n", 10);
    writeNote(QStringLiteral("New.txt"), "New\n");
    auto state = makeState();
    // A larger third argument to writeNote makes an older note and notes() runs newest first, so
    // last() is Old. New was opened at the start, which gives two tabs with Old active.
    state->openNote(state->store().notes().last().id);
    const QString target = TestEnvironment::scratch() + QStringLiteral("/old.txt");
    AppState *raw = state.get();
    // The tab being saved closes before the path is returned, which leaves New active. Saving
    // whatever is active by then would put New's text into old.txt.
    state->setSavePanel([raw, target](const AppState::SavePanelRequest &) {
        raw->closeTab(*raw->activeTabID());
        return std::optional(target);
    });

    state->saveAsPanel();

    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("New")});
}
