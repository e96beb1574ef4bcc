/*
 * Exercises the command palette, from the fuzzy score on its own to entries being listed, ranked,
 * highlighted and run against a live application state. Opening the palette builds its entries
 * from the state, setting a query filters and ranks them, and executing runs the highlighted one
 * and closes the palette. The fixture's two open files and three notes fix the positions and
 * counts that the tests expect. One helper widget declares slots in this source file, which is why
 * the generated moc code is included at the very end.
 */
#include "AppTestSupport.h"

#include "app/HotKeyManager.h"
#include "app/PaletteModel.h"
#include "app/QuickNote.h"
#include "app/Shortcuts.h"
#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace AppTestSupport;

// Readable failures: the strings rather than their bytes.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << list.join(u" | ").toStdString();
}


namespace {

// The order is part of the expectation, since tests refer to entries by position. These 19 titles
// fill places 0 to 18, so open files start at 19; a blank query shows the first twelve, ending
// with "Открыть папку заметок". A new command shifts the numbers used below.
const QStringList commandTitles = {
    QStringLiteral("Новая заметка"),
    QStringLiteral("Открыть файл…"),
    QStringLiteral("Сохранить как…"),
    QStringLiteral("Quick Note"),
    QStringLiteral("Найти"),
    QStringLiteral("Найти и заменить"),
    QStringLiteral("Закрыть вкладку"),
    QStringLiteral("Показать невидимые символы"),
    QStringLiteral("Номера строк"),
    QStringLiteral("Минимапа"),
    QStringLiteral("Перейти к строке…"),
    QStringLiteral("Открыть папку заметок"),
    QStringLiteral("Сортировать строки"),
    QStringLiteral("Удалить повторяющиеся строки"),
    QStringLiteral("Убрать пробелы в конце строк"),
    QStringLiteral("Схлопнуть пустые строки"),
    QStringLiteral("Оформление: авто"),
    QStringLiteral("Оформление: светлое"),
    QStringLiteral("Оформление: тёмное"),
};

QStringList titles(const QList<PaletteModel::Item> &items)
{
    QStringList result;
    for (const PaletteModel::Item &item : items)
        result.append(item.title);
    return result;
}

// Finds an entry by its exact title in the full list, whatever the query is. Without a match it
// records a failure and returns a default entry, so the calling test carries on.
PaletteModel::Item itemTitled(PaletteModel &palette, const QString &title)
{
    for (const PaletteModel::Item &item : palette.allItems()) {
        if (item.title == title)
            return item;
    }
    ADD_FAILURE() << "no entry " << title.toStdString();
    return {};
}

// Opens the palette, types the title and runs the first match.
void run(AppState &state, const QString &title)
{
    // Opening comes first because it clears the query and builds the entries anew from the current
    // state.
    state.palette().show(state);
    state.palette().setQuery(title);
    // A failed ASSERT leaves only this helper, not the calling test, so the caller's own checks
    // still run although no command did.
    ASSERT_FALSE(state.palette().results().isEmpty()) << title.toStdString();
    // Several titles may match, and only the first is run. "Найти" also matches "Найти и заменить"
    // with the same score, and wins because it is built earlier.
    ASSERT_EQ(state.palette().results().first().title, title);
    state.palette().executeSelected();
}

TEST(PaletteFuzzyScore, ScoresInOrderMatchesWithTheirBonuses)
{
    struct Case
    {
        const char16_t *query;
        const char16_t *target;
        std::optional<int> score;
    };
    // The scores add up as follows: 1 for each matched character, 5 more at the start of the
    // target, 4 more after a character that is neither letter nor digit, and 3 more directly after
    // the previous match. "нов" gets 6 + 4 + 4 = 14, and "ab" in "a-b" gets 6 + 5 = 11. Bonuses
    // combine: in the last row "б" follows both a match and an emoji, so it earns 1 + 4 + 3 = 8 on
    // top of 6. No value means no match, which differs from the 0 of an empty query.
    const Case cases[] = {
        {u"нов", u"Новая заметка", 14},
        {u"нз", u"Новая заметка", 11},
        {u"ab", u"ab", 10},
        {u"ab", u"a-b", 11},
        {u"", u"anything", 0},
        {u"", u"", 0},
        {u"ОФ", u"Оформление: авто", 10},
        // Greedy: the leading character is taken, never a better later run.
        {u"mp", u"m-x mp", 7},
        {u"строк", u"Сортировать строки", 13},
        {u"строк", u"Номера строк", 21},
        {u"xyz", u"abc", std::nullopt},
        {u"ba", u"ab", std::nullopt},
        {u"a", u"", std::nullopt},
        // Composed and decomposed spellings are one character.
        {u"e\u0301", u"café", 1},
        {u"é", u"cafe\u0301", 1},
        {u"e", u"cafe\u0301", std::nullopt},
        // A Cyrillic letter with a combining titlo is one character, not two.
        {u"а", u"\u0430\u0483", std::nullopt},
        {u"\u0430\u0483", u"\u0430\u0483", 6},
        {u"É", u"e\u0301t\u00e9", 6},
        // A character outside the basic plane, and one cluster of several.
        {u"🙂", u"Заметка 🙂", 5},
        {u"👨‍👩‍👧", u"a 👨‍👩‍👧", 5},
        {u"👨", u"👨‍👩‍👧", std::nullopt},
        {u"🙂б", u"🙂б", 14},
    };
    for (const Case &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        const QString target = QString::fromUtf16(c.target);
        SCOPED_TRACE(QString(query + u" / " + target).toStdString());
        EXPECT_EQ(PaletteModel::fuzzyScore(query, target), c.score);
    }
}

// Gives each test a fresh state with known notes and open files. Notes are written before the
// state is made, and the tests start only once loading has ended.
class PaletteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument orders the notes by age: the larger it is, the later the note comes in
        // the newest-first list. "Звонки" with 100 therefore leads and "Оливье" with 300 ends it.
        writeNote(QStringLiteral("Оливье.txt"), "Оливье\nрецепт", 300);
        writeNote(QStringLiteral("Список строк.txt"), "Список строк\n", 200);
        writeNote(QStringLiteral("Звонки.txt"), "Звонки\n", 100);
        state = makeState();
        state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/заметки.md"), "a\n"));
        state->openFile(FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/b.txt"), "b\n"));
        ASSERT_TRUE(TestEnvironment::waitUntil([this] { return !state->isLoading(); }));
    }

    PaletteModel &palette() { return state->palette(); }

    std::unique_ptr<AppState> state;
};

TEST_F(PaletteTest, ListsTheCommandsThenTheOpenFilesThenTheNotesNewestFirst)
{
    palette().show(*state);
    const QList<PaletteModel::Item> items = palette().allItems();

    const QStringList files = {QStringLiteral("заметки.md"), QStringLiteral("b.txt")};
    const QStringList notes = {QStringLiteral("Звонки"), QStringLiteral("Список строк"), QStringLiteral("Оливье")};
    EXPECT_EQ(titles(items), commandTitles + files + notes);
    // An ASSERT, because the fixed positions read below, up to 23, would be out of range in a
    // shorter list.
    ASSERT_EQ(items.size(), 24);
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items.at(i).title.toStdString());
        // Places 0 to 18 are commands, 19 and 20 the two open files, and 21 to 23 the notes.
        EXPECT_EQ(items.at(i).subtitle, i < 19 ? QStringLiteral("команда")
                                               : i < 21 ? QStringLiteral("открытый файл")
                                                        : QStringLiteral("заметка"));
    }
    EXPECT_EQ(items.at(0).icon, QStringLiteral("square.and.pencil"));
    EXPECT_EQ(items.at(15).icon, QStringLiteral("arrow.down.and.line.horizontal.and.arrow.up"));
    EXPECT_EQ(items.at(19).icon, QStringLiteral("doc"));
    EXPECT_EQ(items.at(23).icon, QStringLiteral("note.text"));

    // The labels are the menus' own shortcuts, in the toolkit's native text.
    const std::optional<QString> none;
    // One label per entry, 24 in all, in step with the entries; the loop below indexes both lists
    // together. Entries without a shortcut hold no value rather than an empty string.
    const QList<std::optional<QString>> shortcuts = {
        QStringLiteral("Ctrl+N"), QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+Shift+S"),
        HotKeyManager::combos().first().display, QStringLiteral("Ctrl+F"), QStringLiteral("Ctrl+Alt+F"),
        QStringLiteral("Ctrl+W"), QStringLiteral("Ctrl+Alt+I"), none, none, QStringLiteral("Ctrl+L"),
        none, none, none, none, none, none, none, none, none, none, none, none, none};
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items.at(i).shortcut, shortcuts.at(i)) << items.at(i).title.toStdString();
}

TEST_F(PaletteTest, ABlankQueryListsTheFirstTwelveCommands)
{
    palette().show(*state);
    EXPECT_TRUE(palette().isVisible());
    EXPECT_EQ(titles(palette().results()), commandTitles.first(12));

    // A query that filters comes first, so that the blank one has to bring the commands back.
    // No-break and ideographic spaces count as blanks too.
    palette().setQuery(QStringLiteral("зам"));
    palette().setQuery(QStringLiteral(" \t\u00a0\u3000"));
    EXPECT_EQ(titles(palette().results()), commandTitles.first(12));
    // A line break is not a blank: it must be matched, and nothing has one.
    palette().setQuery(QStringLiteral("\n"));
    EXPECT_TRUE(palette().results().isEmpty());
}

TEST_F(PaletteTest, MatchesRankByScoreWithTiesInBuildOrder)
{
    palette().show(*state);
    // Blanks around the query are dropped before matching. The last three results score 16, 14 and
    // 13. "Схлопнуть пустые строки" gets 6 for its first letter, 1 each for "т" and "р", which
    // stand apart, and 4 each for "о" and "к", which follow on.
    palette().setQuery(QStringLiteral("  строк\t"));
    // "Список строк" scores 21 too, and comes after the commands it ties with.
    EXPECT_EQ(titles(palette().results()),
              (QStringList {QStringLiteral("Номера строк"), QStringLiteral("Перейти к строке…"),
                            QStringLiteral("Убрать пробелы в конце строк"), QStringLiteral("Список строк"),
                            QStringLiteral("Схлопнуть пустые строки"), QStringLiteral("Удалить повторяющиеся строки"),
                            QStringLiteral("Сортировать строки")}));

    // The file's title starts with the query and beats the three tied at 13.
    palette().setQuery(QStringLiteral("зам"));
    // Only the head of the list is compared, because other titles match with their letters
    // scattered. "Показать невидимые символы" still scores 1 + 4 + 1 = 6.
    EXPECT_EQ(titles(palette().results()).first(4),
              (QStringList {QStringLiteral("заметки.md"), QStringLiteral("Новая заметка"),
                            QStringLiteral("Найти и заменить"), QStringLiteral("Открыть папку заметок")}));
}

TEST_F(PaletteTest, AQueryMatchingMoreThanTwentyShowsTheTwentyBest)
{
    for (int i = 0; i < 30; ++i)
        writeNote(QStringLiteral("note %1.txt").arg(i), QStringLiteral("Запись %1").arg(i).toUtf8(), 400 + i);
    // The fixture's 3 notes and these 30 make 33. The palette must be opened after the wait, as
    // its entries are built on opening and notes arriving later would be missing.
    ASSERT_TRUE(TestEnvironment::waitUntil([this] { return state->store().notes().size() == 33; }));
    palette().show(*state);
    palette().setQuery(QStringLiteral("з"));

    const QList<PaletteModel::Item> results = palette().results();
    ASSERT_EQ(results.size(), PaletteModel::matchLimit);
    // Counts the matches over all entries, to show that the limit really cut the list and that
    // there were not simply twenty matches.
    qsizetype matching = 0;
    for (const PaletteModel::Item &item : palette().allItems())
        matching += PaletteModel::fuzzyScore(QStringLiteral("з"), item.title).has_value();
    EXPECT_GT(matching, 20);
    // Compares neighbours only, which is enough to prove that the scores never rise down the list.
    for (qsizetype i = 1; i < results.size(); ++i)
        EXPECT_GE(PaletteModel::fuzzyScore(QStringLiteral("з"), results.at(i - 1).title),
                  PaletteModel::fuzzyScore(QStringLiteral("з"), results.at(i).title));
}

TEST_F(PaletteTest, TheHighlightWrapsAroundAndFollowsThePointer)
{
    palette().show(*state);
    // Opening highlights entry 0 of the twelve shown, so one step back wraps to 11 and one step
    // forward returns to 0.
    palette().moveSelection(-1);
    EXPECT_EQ(palette().selectedIndex(), 11);
    palette().moveSelection(1);
    EXPECT_EQ(palette().selectedIndex(), 0);

    // Taken as a copy, so it can still be passed to select after the results have changed.
    const PaletteModel::Item find = palette().results().at(4);
    palette().select(find);
    EXPECT_EQ(palette().selectedIndex(), 4);
    // A query's first result is highlighted; an entry no longer shown is not.
    palette().setQuery(QStringLiteral("тёмн"));
    EXPECT_EQ(palette().selectedIndex(), 0);
    palette().select(find);
    EXPECT_EQ(palette().selectedIndex(), 0);

    // With no results there is no place to wrap to, and the highlight stays at 0 in both
    // directions.
    palette().setQuery(QStringLiteral("xyz"));
    palette().moveSelection(1);
    palette().moveSelection(-1);
    EXPECT_EQ(palette().selectedIndex(), 0);
}

TEST_F(PaletteTest, EachOpeningBuildsNewEntriesAndClearsTheQuery)
{
    palette().show(*state);
    const QList<PaletteModel::Item> first = palette().allItems();
    palette().setQuery(QStringLiteral("зам"));
    // Moves the highlight off 0, so that the check after reopening shows a real reset.
    palette().moveSelection(1);

    // The palette is still open here; showing it again rebuilds it all the same.
    palette().show(*state);
    EXPECT_TRUE(palette().query().isEmpty());
    EXPECT_EQ(palette().selectedIndex(), 0);
    // The loop reads both lists at the same positions, so their sizes must agree first. Every
    // identifier is new even for unchanged entries, so one cannot be kept from one opening to the
    // next.
    ASSERT_EQ(palette().allItems().size(), first.size());
    for (qsizetype i = 0; i < first.size(); ++i)
        EXPECT_NE(palette().allItems().at(i).id, first.at(i).id);
}

TEST_F(PaletteTest, EveryAssignmentOfTheResultsNotifies)
{
    palette().show(*state);
    // Created after the opening, so that only the two queries are counted. Neither matches
    // anything: the second replaces an empty list with an empty list and must still notify.
    QSignalSpy results(&palette(), &PaletteModel::resultsChanged);
    palette().setQuery(QStringLiteral("xy"));
    palette().setQuery(QStringLiteral("xyz"));
    EXPECT_EQ(results.count(), 2);
}

TEST_F(PaletteTest, ReturnWithNoResultsOnlyClosesAndGivesTheEditorTheFocus)
{
    TestTextView view;
    state->findModel().setTextView(&view);
    // Compared at the end, to show that running nothing neither opened nor closed a tab.
    const QList<EditorTab *> tabs = state->tabs();
    palette().show(*state);
    palette().setQuery(QStringLiteral("xyz"));
    ASSERT_TRUE(palette().results().isEmpty());

    palette().executeSelected();
    EXPECT_FALSE(palette().isVisible());
    EXPECT_TRUE(view.focused);
    EXPECT_EQ(state->tabs(), tabs);
}

TEST_F(PaletteTest, HidingBeforeTheFirstOpeningOnlyKeepsItClosed)
{
    TestTextView view;
    state->findModel().setTextView(&view);
    QSignalSpy visible(&palette(), &PaletteModel::isVisibleChanged);
    // Hiding a palette that is already closed must neither signal a change nor pull the focus to
    // the editor.
    palette().hide();
    EXPECT_FALSE(palette().isVisible());
    EXPECT_EQ(visible.count(), 0);
    EXPECT_FALSE(view.focused);
}

TEST_F(PaletteTest, CommandsActOnTheState)
{
    struct Case
    {
        const char16_t *title;
        std::function<bool(AppState &)> done;
    };
    // The cases run in sequence on one state, so their order matters. The light theme comes before
    // the automatic one, and replace before plain find, so that each has something to undo.
    // "Оливье" is made active just before "Закрыть вкладку", which closes the active tab.
    const Case cases[] = {
        {u"Номера строк", [](AppState &s) { return !s.showLineNumbers(); }},
        {u"Минимапа", [](AppState &s) { return !s.showMinimap(); }},
        {u"Показать невидимые символы", [](AppState &s) { return s.showInvisibles(); }},
        {u"Перейти к строке…", [](AppState &s) { return s.goToLineVisible(); }},
        {u"Оформление: тёмное", [](AppState &s) { return s.appearanceMode() == AppearanceMode::dark; }},
        {u"Оформление: светлое", [](AppState &s) { return s.appearanceMode() == AppearanceMode::light; }},
        {u"Оформление: авто", [](AppState &s) { return s.appearanceMode() == AppearanceMode::system; }},
        {u"Найти и заменить", [](AppState &s) { return s.findModel().isVisible() && s.findModel().showReplace(); }},
        {u"Найти", [](AppState &s) { return s.findModel().isVisible() && !s.findModel().showReplace(); }},
        {u"b.txt", [](AppState &s) { return s.activeTab()->title() == u"b.txt"; }},
        {u"заметки.md", [](AppState &s) { return s.activeTab()->title() == u"заметки.md"; }},
        {u"Оливье", [](AppState &s) { return s.activeTab()->title() == u"Оливье"; }},
        {u"Закрыть вкладку", [](AppState &s) { return !tabTitles(s).contains(u"Оливье"_qs); }},
        {u"Новая заметка", [](AppState &s) { return s.activeTab()->title() == u"Untitled"; }},
    };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf16(c.title);
        SCOPED_TRACE(title.toStdString());
        run(*state, title);
        EXPECT_FALSE(state->palette().isVisible());
        EXPECT_TRUE(c.done(*state));
    }
}

TEST_F(PaletteTest, CommandsThatNeedAWindowAskTheShellForIt)
{
    int openPanels = 0;
    int savePanels = 0;
    int quickNotes = 0;
    // An empty list, like the missing path from the save panel below, means that the user chose
    // nothing. Each command thus ends after asking, and only the requests are counted.
    state->setOpenPanel([&](const AppState::OpenPanelRequest &) {
        ++openPanels;
        return QStringList();
    });
    state->setSavePanel([&](const AppState::SavePanelRequest &) {
        ++savePanels;
        return std::optional<QString>();
    });
    QuickNote::setToggle([&] { ++quickNotes; });

    run(*state, QStringLiteral("Открыть файл…"));
    run(*state, QStringLiteral("Сохранить как…"));
    run(*state, QStringLiteral("Quick Note"));
    // The toggle is not held by the fixture's state and captures a local counter by reference.
    // Left in place, it would refer to a variable that is gone once this test returns.
    QuickNote::setToggle(nullptr);

    EXPECT_EQ(openPanels, 1);
    EXPECT_EQ(savePanels, 1);
    EXPECT_EQ(quickNotes, 1);
}

TEST_F(PaletteTest, TheQuickNoteLabelIsTheChosenHotKeyElseTheFirst)
{
    const QList<HotKeyManager::Combo> &combos = HotKeyManager::combos();
    const struct
    {
        QString setting;
        QString label;
    } cases[] = {{combos.at(2).id, combos.at(2).display}, {QStringLiteral("ctrl-shift-x"), combos.first().display}};
    // The label is worked out on opening, so the palette is shown again after each change of the
    // setting. "ctrl-shift-x" names no combination and gets the first one's label.
    for (const auto &c : cases) {
        state->settings().setQuickNoteHotKeyID(c.setting);
        palette().show(*state);
        EXPECT_EQ(itemTitled(palette(), QStringLiteral("Quick Note")).shortcut, c.label);
    }
}

// The editor's stand-in: a widget with the text commands' slots that takes
// the focus when the palette gives it back.
class CommandTarget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList received;
public Q_SLOTS:
    // The application code does not know this class, so it can reach these slots only by name
    // through Qt's meta-object system. Renaming one would lose its command.
    void sortLines() { received.append(QStringLiteral("sortLines")); }
    void removeDuplicateLines() { received.append(QStringLiteral("removeDuplicateLines")); }
    void trimTrailingWhitespace() { received.append(QStringLiteral("trimTrailingWhitespace")); }
    void collapseBlankLines() { received.append(QStringLiteral("collapseBlankLines")); }
};

// Turns the palette's request to focus the text view into real keyboard focus on a widget. It does
// not own the widget, which has to outlive it.
class FocusingView : public TestTextView
{
public:
    explicit FocusingView(QWidget *widget)
        : m_widget(widget)
    {
    }
    void focusView() override { m_widget->setFocus(); }

private:
    QWidget *m_widget;
};

TEST_F(PaletteTest, TextCommandsReachTheEditorThatGetsTheFocusBack)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    auto *editor = new CommandTarget;
    editor->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(editor);
    window.show();
    window.activateWindow();
    // Keyboard focus is given only inside an active window, so the focus checks below would be
    // pointless without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Declared after the window, and so destroyed before it, while the editor it points to still
    // exists.
    FocusingView view(editor);
    state->findModel().setTextView(&view);

    const QStringList commands = {QStringLiteral("Сортировать строки"), QStringLiteral("Удалить повторяющиеся строки"),
                                  QStringLiteral("Убрать пробелы в конце строк"),
                                  QStringLiteral("Схлопнуть пустые строки")};
    for (const QString &title : commands) {
        // The palette's field holds the focus while the user types.
        field->setFocus();
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return field->hasFocus(); }));
        // Closing the palette moves the focus from the field to the editor, and the command has to
        // arrive after that. Sent earlier, it would meet the line edit, which has no such slots.
        run(*state, title);
    }
    // One record per command, in the order run, also shows that none was delivered twice.
    EXPECT_EQ(editor->received,
              (QStringList {QStringLiteral("sortLines"), QStringLiteral("removeDuplicateLines"),
                            QStringLiteral("trimTrailingWhitespace"), QStringLiteral("collapseBlankLines")}));
}

} // namespace

#include "PaletteModelTest.moc"
