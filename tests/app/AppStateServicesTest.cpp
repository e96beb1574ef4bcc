/*
 * Covers what AppState does around an open document: counting its text, showing notices, moving
 * the view, sniffing a pasted language and writing edits back. A TestTextView handed to
 * findModel() plays the editor; a test changes its text and then reports the edit, which starts
 * both the statistics pass and the autosave delay. Both finish later, so results are awaited with
 * waitUntil, while spin gives an unwanted result time to appear. Tests that measure one of the two
 * lengthen the other's delay where it would disturb them. The writing tests also check that a
 * document that could not be saved stays active and dirty.
 */
#include "AppTestSupport.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// A file that cannot be opened yields an empty array, so a missing file and an empty one look
// alike to the caller.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(AppStateStatistics, AfterALoadAndAfterTypingTheNewestTextIsCounted)
{
    writeNote(QStringLiteral("Note.txt"), "one two\nthree");
    const auto state = makeState();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().words == 3; }));
    EXPECT_EQ(state->stats().lines, 2);
    EXPECT_EQ(state->minimapSamples().size(), 2);

    TestTextView view(QStringLiteral("a"));
    state->findModel().setTextView(&view);
    // Attached only after the counts of the load have arrived, so it sees nothing but the passes
    // started by the edits below.
    QSignalSpy published(state.get(), &AppState::statsChanged);
    state->editorTextDidChange();
    // The second edit comes before events are handled again, so the pass for "a" is out of date
    // before it can publish.
    view.text = QStringLiteral("a b c d 👍🏽");
    state->editorTextDidChange();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().words == 5; }));
    // Extra time for a late second publication, which the count of 1 would otherwise miss.
    TestEnvironment::spin(100);
    EXPECT_EQ(published.count(), 1) << "the superseded pass publishes nothing";
    // Four letters, four spaces and one emoji. The thumb and its skin tone are two code points and
    // four UTF-16 units, yet count as one character.
    EXPECT_EQ(state->stats().chars, 9);
}

TEST(AppStateStatistics, AfterADescribedEditOnlyItsLinesAreCountedAgain)
{
    AppState::Thresholds thresholds = smallThresholds();
    // No autosave reads the text meanwhile.
    thresholds.autosaveDelay = std::chrono::hours(1);
    const auto state = makeState(thresholds);
    TestTextView view(QStringLiteral("one two\nthree четыре\n"));
    state->findModel().setTextView(&view);
    // A change that is not described has the whole text counted first.
    state->editorTextDidChange();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().words == 4; }));
    // The view counts how often its whole text is fetched. This is the baseline that must not move
    // during the described edit.
    const int wholeReads = view.wholeReads;

    // Offset 8 is the start of the second line, after "one two\n". The inserted text is 8 UTF-16
    // units long: 5 for the word and its space, 2 for the emoji and 1 for the newline. Those
    // units, not characters, are what the description below is given in.
    view.text.insert(8, QStringLiteral("пять \U0001F44D\n"));
    // The description comes before the change it belongs to. A change reported without one has the
    // whole text counted, as the last step of this test shows.
    state->editorTextEdited(TextRange {8, 8}, 8);
    state->editorTextDidChange();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().words == 6; }));
    // The final newline opens a fourth, empty line. The characters are 8 + 7 + 13 = 28, with the
    // emoji counted once; in UTF-16 units it would be 29.
    EXPECT_EQ(state->stats().lines, 4);
    EXPECT_EQ(state->stats().chars, 28);
    EXPECT_EQ(state->minimapSamples().size(), 4);
    EXPECT_EQ(view.wholeReads, wholeReads) << "the whole text is not read again";

    // An edit told only as a change has the whole text counted.
    view.text = QStringLiteral("a b");
    state->editorTextDidChange();
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->stats().words == 2; }));
    EXPECT_GT(view.wholeReads, wholeReads);
}

TEST(AppStateStatistics, AStateThatGoesStopsItsStatisticsPass)
{
    AppState::Thresholds thresholds = smallThresholds();
    // No autosave writes the text meanwhile.
    thresholds.autosaveDelay = std::chrono::hours(1);
    auto state = makeState(thresholds);
    // Counting these 16 million characters takes most of a second, far
    // longer than a stopped pass needs to notice: each accent makes the
    // count ask the break iterator where its character ends. The pass after
    // an edit counts the view's text (the one after a load, the loaded one).
    TestTextView view(QStringLiteral("e\u0301 ").repeated(8'000'000));
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    // Without this wait the state could go before the pass had started, and there would be nothing
    // running to stop.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return view.wholeReads > 0; })) << "the pass has taken the text";
    state.reset();
    // The program's end waits for the background work still running.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(250));
}

TEST(AppStateNotices, ANewerNoticeReplacesTheOlderAndLivesItsFullTime)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.noticeLifetime = std::chrono::milliseconds(1000);
    const auto state = makeState(thresholds);
    QElapsedTimer clock;
    state->showNotice(QStringLiteral("first"));
    // The second notice appears about 500 ms into the first one's 1000. The 600 ms spin further on
    // therefore ends near 1100, past the first one's end but well inside the second's time.
    TestEnvironment::spin(500);
    state->showNotice(QStringLiteral("second"));
    clock.start();
    EXPECT_EQ(state->notice(), QStringLiteral("second"));
    TestEnvironment::spin(600);
    EXPECT_EQ(state->notice(), QStringLiteral("second")) << "the first notice's time does not end it";
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->notice(); }));
    // The 10 ms below the full lifetime leave room for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 990);

    state->showNotice(QStringLiteral("third"));
    state->clearNotice();
    EXPECT_FALSE(state->notice());
    state->showNotice(QStringLiteral("fourth"));
    TestEnvironment::spin(500);
    EXPECT_EQ(state->notice(), QStringLiteral("fourth"));
}

TEST(AppStateServices, GoToLineSelectsTheWholeLineAndHidesTheBox)
{
    const auto state = makeState();
    TestTextView view(QStringLiteral("a\nb\nc\nd"));
    state->findModel().setTextView(&view);
    const std::pair<qint64, std::pair<qsizetype, qsizetype>> cases[] = {
        {3, {4, 2}}, {99, {6, 1}}, {1, {0, 2}},
    };
    for (const auto &[line, selection] : cases) {
        SCOPED_TRACE(line);
        state->setGoToLineVisible(true);
        view.focused = false;
        state->goToLine(line);
        EXPECT_FALSE(state->goToLineVisible());
        EXPECT_EQ(view.selection, selection);
        EXPECT_EQ(view.revealed, selection);
        EXPECT_TRUE(view.focused);
    }
    // With no view attached there is nothing to select, but the box must still close.
    state->findModel().setTextView(nullptr);
    state->setGoToLineVisible(true);
    state->goToLine(2);
    EXPECT_FALSE(state->goToLineVisible());
}

TEST(AppStateServices, ScrollingPutsTheFractionMidViewWithinTheScrollableRange)
{
    const auto state = makeState();
    TestTextView view;
    state->findModel().setTextView(&view);
    state->scrollTo(0.5);
    EXPECT_FALSE(view.scrolledTo) << "outside a scrolling area nothing moves";
    view.geometry = EditorTextView::ScrollGeometry {1000, 100};
    // The offset is fraction × 1000 less half the view's 100, held between 0 and 900. So 0.5 gives
    // 500 − 50 = 450, 1 gives 950 and is cut to 900, and 0.02 gives −30 and is raised to 0.
    const std::pair<double, double> cases[] = {{0, 0}, {1, 900}, {0.5, 450}, {0.02, 0}};
    for (const auto &[fraction, offset] : cases) {
        state->scrollTo(fraction);
        EXPECT_EQ(view.scrolledTo, offset) << fraction;
    }
    // Clears the offset left by the last case, so that a value found below could only come from
    // the next call.
    view.scrolledTo.reset();
    view.geometry = EditorTextView::ScrollGeometry {100, 100};
    state->scrollTo(1);
    EXPECT_FALSE(view.scrolledTo) << "a text that fits does not move";
}

TEST(AppStateServices, APasteIntoAPlainDocumentSniffsItsLanguage)
{
    const auto state = makeState();
    TestTextView view;
    TestTextView other;
    state->findModel().setTextView(&view);
    const QString json = QStringLiteral("{\"name\": \"Mossvane\", \"n\": 123}");
    ASSERT_GE(json.size(), 30);

    state->sniffAfterPaste(QStringLiteral("{\"a\": 1, \"b\": 22}"), &view); // 19 characters
    EXPECT_EQ(state->syntaxLanguage(), Language::plain);
    // The text is long enough this time, but it was pasted into a view other than the one the
    // state works with.
    state->sniffAfterPaste(json, &other);
    EXPECT_EQ(state->syntaxLanguage(), Language::plain);
    // Plain set as an override is a choice and stops the sniffing, unlike plain that merely
    // results from nothing being detected.
    state->activeTab()->setLanguageOverride(Language::plain);
    state->sniffAfterPaste(json, &view);
    EXPECT_EQ(state->syntaxLanguage(), Language::plain);
    state->activeTab()->setLanguageOverride(std::nullopt);
    state->sniffAfterPaste(json, &view);
    EXPECT_EQ(state->syntaxLanguage(), Language::json);
}

TEST(AppStateWriting, LeavingAnEditedNoteWritesItAndAFailedWriteStaysDirty)
{
    const QString first = writeNote(QStringLiteral("First.txt"), "First", 10);
    writeNote(QStringLiteral("Second.txt"), "Second", 50);
    const auto state = makeState();
    TestTextView view(QStringLiteral("First\nedited"));
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    EXPECT_TRUE(state->activeTab()->isDirty());
    // last() is the older Second.txt, so this leaves the edited First.txt, which must be written
    // before the other note takes its place.
    state->openNote(state->store().notes().last().id);
    EXPECT_EQ(fileBytes(first), QByteArray("First\nedited"));
    EXPECT_FALSE(state->isDirty());

    const QString folder = TestEnvironment::scratch();
    const QString file = folder + QStringLiteral("/gone/file.txt");
    // The folder is missing as well as the file. Opening still gives an empty document; only
    // writing it can fail.
    state->openFile(file);
    view.text = QStringLiteral("unsaved");
    state->editorTextDidChange();
    state->flushCore(false);
    EXPECT_TRUE(state->isDirty()) << "the folder does not exist";
    EXPECT_TRUE(state->activeTab()->isDirty());
}

TEST(AppStateWriting, AFailedWriteKeepsTheEditorOnTheUnsavedTextUntilItCanBeWritten)
{
    writeNote(QStringLiteral("Other.txt"), "Other", 10);
    const auto state = makeState();
    TestTextView view;
    state->findModel().setTextView(&view);
    const QUuid noteTab = state->activeTab()->id();
    const QString folder = TestEnvironment::scratch() + QStringLiteral("/gone");
    const QString file = folder + QStringLiteral("/file.txt");
    state->openFile(file);
    const QUuid fileTab = state->activeTab()->id();
    view.text = QStringLiteral("only copy of my words");
    state->editorTextDidChange();
    const qint64 generation = state->loadGeneration();

    // Both leaving the tab and closing it first try to write its text. The write fails, so both
    // are refused and the tab stays active with the only copy.
    state->activateTab(noteTab);
    state->closeTab(fileTab);
    EXPECT_EQ(state->activeTabID(), fileTab);
    EXPECT_EQ(state->tabs().size(), 2);
    EXPECT_EQ(state->loadGeneration(), generation) << "the editor kept its text";
    ASSERT_TRUE(state->notice().has_value());
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось сохранить: "))) << state->notice()->toStdString();
    EXPECT_TRUE(state->isDirty());

    // Once the folder exists, the same switch succeeds and writes the text on its way out, without
    // another edit.
    ASSERT_TRUE(QDir().mkpath(folder));
    state->activateTab(noteTab);
    EXPECT_EQ(state->activeTabID(), noteTab);
    EXPECT_EQ(fileBytes(file), QByteArray("only copy of my words"));
}

TEST(AppStateWriting, TheAutosaveWritesOnceAfterTheLastEdit)
{
    writeNote(QStringLiteral("Note.txt"), "Note", 10);
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.autosaveDelay = std::chrono::milliseconds(300);
    const auto state = makeState(thresholds);
    TestTextView view;
    state->findModel().setTextView(&view);
    const QString path = state->store().notes().first().url;
    for (int i = 0; i < 5; ++i) {
        view.text += u'x';
        state->editorTextDidChange();
        TestEnvironment::spin(60);
        // Each edit restarts the 300 ms delay, so with edits 60 ms apart the file keeps its old
        // content throughout the loop.
        EXPECT_EQ(fileBytes(path), QByteArray("Note"));
    }
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isDirty(); }));
    EXPECT_EQ(fileBytes(path), QByteArray("xxxxx"));

    view.text = QString(100, u'y'); // at least 64 bytes: written in the background
    state->editorTextDidChange();
    // The write happens off the main thread, so the file itself is polled until it holds the full
    // text.
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return fileBytes(path) == QByteArray(100, 'y'); }));
}

} // namespace
