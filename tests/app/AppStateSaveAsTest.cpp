/*
 * Runs Save As with a scripted dialog in place of a real one and checks what the dialog was
 * offered, what reached the disk and which file the tab stands for afterwards. Each test installs
 * its answer with setSavePanel() before it calls saveAsPanel(), which asks the dialog and has
 * finished the save or given it up by the time it returns. An edited document is first written to
 * its own file, then to the chosen target, and the tab moves to that target. When the dialog is
 * cancelled or the save fails, the tab keeps its source.
 */
#include "AppTestSupport.h"

#include "support/FileFixtures.h"
#include "support/QStringPrinter.h"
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
    // The answer is copied into the closure, but `seen` is only a pointer and must stay valid
    // until the last saveAsPanel() call. If it is still empty afterwards, the dialog was never
    // asked.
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
    // Typing replaces the whole text and uses bare \n; the CRLF expected on disk comes from the
    // line ending remembered when the note was loaded.
    editor.type(QStringLiteral("Plan: week\nmonday\ntuesday\n"));
    const QString target = TestEnvironment::scratch() + QStringLiteral("/plan.md");
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(target, &seen));

    state->saveAsPanel();

    ASSERT_TRUE(seen);
    // The proposal follows the edited text's first line, "Plan: week", with the colon turned into
    // a dash, and not the note's present file name Plan.txt.
    EXPECT_EQ(seen->fileName, QStringLiteral("Plan- week.txt"));
    EXPECT_EQ(seen->selectedExt, QStringLiteral("txt"));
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
    // The session already names the new file when saveAsPanel() returns. It holds the path as
    // base64 of its UTF-8 bytes, so the plain path would not be found in it.
    EXPECT_TRUE(UserDefaults::object(QStringLiteral("session.v1"))->toByteArray().contains(target.toUtf8().toBase64()));

    // Later edits go to the new file, which is the program's own version.
    editor.type(QStringLiteral("moved\n"));
    ASSERT_TRUE(state->flushCore(false));
    EXPECT_EQ(FileFixtures::readFile(target), QByteArray("moved\r\n"));
    EXPECT_EQ(state->notice(), QStringLiteral("Сохранено: ") + target) << "no outside change to tell of";
}

TEST(AppStateSaveAs, AFileTabProposesItsOwnNameAndFolder)
{
    // An extension the dialog offers is kept, as with py. Otherwise only the last suffix gives way
    // to txt: archive.tar.gz loses .gz and becomes archive.tar.txt.
    const struct {
        const char *file;
        const char *proposed;
        const char *ext;
    } rows[] = {
        {"tool.py", "tool.py", "py"},
        {"archive.tar.gz", "archive.tar.txt", "txt"},
        // A leading dot starts the name, as when a format is picked.
        {".env", ".env.txt", "txt"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = FileFixtures::writeFile(
            TestEnvironment::scratch() + u'/' + QString::fromUtf8(row.file), "print(1)\n");
        auto state = makeState();
        state->openFile(path);
        std::optional<AppState::SavePanelRequest> seen;
        // An empty answer stands for a cancelled dialog, yet the request is still recorded, so the
        // proposal can be checked without writing a file.
        state->setSavePanel(answering(std::nullopt, &seen));

        state->saveAsPanel();

        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->fileName, QString::fromUtf8(row.proposed));
        EXPECT_EQ(seen->selectedExt, QString::fromUtf8(row.ext));
        EXPECT_EQ(seen->directory, QFileInfo(path).absolutePath());
        // Cancelled: the tab stays as it was.
        EXPECT_EQ(state->activeTab()->source(), TabSource::file(path));
        EXPECT_FALSE(state->notice());
    }
}

TEST(AppStateSaveAs, AWindows1251FileSavedAsIsUtf8FromThenOn)
{
    // "Привет" in Windows-1251.
    const QString path =
        FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/letter.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    auto state = makeState();
    state->openFile(path);
    ASSERT_EQ(state->encodingName(), QStringLiteral("CP1251"));
    TestEditor editor(*state);
    const QString target = TestEnvironment::scratch() + QStringLiteral("/letter.md");
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(target, &seen));

    state->saveAsPanel();

    // The text is encoded afresh, not copied: the six letters take 6 bytes in the source and 12 in
    // the target.
    EXPECT_EQ(FileFixtures::readFile(target), QStringLiteral("Привет").toUtf8());
    EXPECT_EQ(FileFixtures::readFile(path), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2")) << "unedited, not rewritten";
    EXPECT_EQ(state->encodingName(), QStringLiteral("UTF-8"));
    // A second write shows that the tab itself has turned to UTF-8, so later saves do not go back
    // to CP1251.
    editor.type(QStringLiteral("Привет, мир"));
    ASSERT_TRUE(state->flushCore(false));
    EXPECT_EQ(FileFixtures::readFile(target), QStringLiteral("Привет, мир").toUtf8());
    EXPECT_EQ(state->notice(), QStringLiteral("Сохранено: ") + target) << "no word of a conversion";
}

TEST(AppStateSaveAs, SavingOverAFileAnotherTabShowsLeavesOneTabForIt)
{
    const QString folder = TestEnvironment::scratch();
    const QString other = FileFixtures::writeFile(folder + QStringLiteral("/other.txt"), "other\n");
    const QString mine = FileFixtures::writeFile(folder + QStringLiteral("/mine.txt"), "mine\n");
    writeNote(QStringLiteral("Plan.txt"), "Plan\n");
    auto state = makeState();
    TestEditor editor(*state);
    state->openFile(other);
    editor.type(QStringLiteral("other, edited\n"));
    // The tabs are now Plan, other.txt and mine.txt, with mine.txt active. Switching to it flushed
    // the edit of other.txt.
    state->openFile(mine);
    // Leaving it wrote the other tab's text: the dialog asks before it goes.
    ASSERT_EQ(FileFixtures::readFile(other), QByteArray("other, edited\n"));
    editor.type(QStringLiteral("mine, edited\n"));
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(other, &seen));

    state->saveAsPanel();

    EXPECT_EQ(FileFixtures::readFile(other), QByteArray("mine, edited\n"));
    // The active document is written to its own file before the copy is made, so both files end
    // with the same text.
    EXPECT_EQ(FileFixtures::readFile(mine), QByteArray("mine, edited\n"));
    // The tab that showed other.txt is gone and the one that showed mine.txt now stands for that
    // file. Two tabs on one path could overwrite each other's edits.
    EXPECT_EQ(tabTitles(*state), (QStringList {QStringLiteral("Plan"), QStringLiteral("other.txt")}));
    EXPECT_EQ(state->activeTab()->source(), TabSource::file(other));
    EXPECT_EQ(state->fileTabs().size(), 1);

    // The same over the file of a note in another tab.
    const QString note = notesFolder() + QStringLiteral("/Plan.txt");
    // The target is now a file the note store owns. The note's tab gives way too, and the one left
    // is a file tab, which is why its title is "Plan.txt" with the extension and not "Plan".
    state->setSavePanel(answering(note, &seen));
    state->saveAsPanel();
    EXPECT_EQ(FileFixtures::readFile(note), QByteArray("mine, edited\n"));
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("Plan.txt")});
    EXPECT_EQ(state->activeTab()->source(), TabSource::file(note));
}

TEST(AppStateSaveAs, SavingIntoAMissingFolderShowsTheFailureAndKeepsTheTab)
{
    writeNote(QStringLiteral("Idea.txt"), "Idea\n");
    auto state = makeState();
    std::optional<AppState::SavePanelRequest> seen;
    // Nothing creates the folder "missing", and saving does not create it either, so the write to
    // the target fails.
    state->setSavePanel(answering(TestEnvironment::scratch() + QStringLiteral("/missing/idea.txt"), &seen));

    state->saveAsPanel();

    ASSERT_TRUE(state->notice());
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: "))) << state->notice()->toStdString();
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Idea"));
    // The tab is still bound to the note, so further edits go there and not to the path that
    // failed.
    EXPECT_TRUE(state->activeTab()->source().noteID());
}

TEST(AppStateSaveAs, ADocumentStillLoadingIsNotWritten)
{
    // Over the small background bound: read off the main thread.
    const QString path = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/big.txt"),
                                                 QByteArray(100'000, 'x'));
    auto state = makeState();
    state->openFile(path);
    // The dialog must be answered while the text is still missing; if the load had finished, the
    // save would simply succeed.
    ASSERT_TRUE(state->isLoading());
    const QString target = TestEnvironment::scratch() + QStringLiteral("/copy.txt");
    std::optional<AppState::SavePanelRequest> seen;
    state->setSavePanel(answering(target, &seen));

    state->saveAsPanel();

    // The document is still empty at this point, so writing it would have produced an empty copy
    // under a notice of success.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: ")));
    EXPECT_EQ(state->activeTab()->source(), TabSource::file(path));
}

TEST(AppStateSaveAs, ATabClosedWhileTheDialogIsOpenIsNotWritten)
{
    writeNote(QStringLiteral("Old.txt"), "Old\n", 10);
    writeNote(QStringLiteral("New.txt"), "New\n");
    auto state = makeState();
    // The list runs from newest to oldest, so last() is Old.txt, the note given an age of 10. It
    // opens beside New, which the state started with.
    state->openNote(state->store().notes().last().id);
    const QString target = TestEnvironment::scratch() + QStringLiteral("/old.txt");
    // The state keeps the panel, so the closure holds a plain pointer to it, valid for as long as
    // the state can call it.
    AppState *raw = state.get();
    // The tab goes away between the question and the answer, so the path comes back for a document
    // that is no longer there. saveAsPanel() must notice this after the dialog and not write the
    // tab that became active, New, to old.txt.
    state->setSavePanel([raw, target](const AppState::SavePanelRequest &) {
        raw->closeTab(*raw->activeTabID());
        return std::optional(target);
    });

    state->saveAsPanel();

    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(tabTitles(*state), QStringList {QStringLiteral("New")});
}
