/*
 * Works the find bar above a real text view through keys, clicks and direct calls on the
 * FindModel, and checks the counter, selection, focus, text and drawn colours that come of it. The
 * fixture joins the three: the bar shows the model, and the model searches and changes the editor.
 * Controls are looked up by what a person reads on them, so the tests depend on the wording.
 * Searches after typing wait for a pause, while the switches, the step buttons and setQuery() take
 * effect at once.
 */
#include "UiTestSupport.h"
#include "ViewReading.h"

#include "app/AppTestSupport.h"
#include "support/TestEnvironment.h"

#include "editor/PlainTextView.h"
#include "look/Theme.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "ui/find/FindPanelView.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace AppTestSupport;
using namespace UiTestSupport;
using namespace ViewReading;

namespace {

// Ignoring case, "кот" matches at 0, 6 and 17, three units each. The positions and counts in the
// tests below rest on this text.
const QString text = QStringLiteral("Кот и кот, и ещё КОТ.\nСобака.");

// The find bar over a real text view, as the window stacks them.
class FindPanelViewTest : public testing::Test
{
protected:
    FindPanelViewTest()
    {
        editor.applyPlainConfiguration();
        editor.setDocumentText(text);
        // The model works on this editor from here on: it selects matches and replaces text in it.
        model.setTextView(&editor);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(&bar);
        layout->addWidget(&editor, 1);
        window.resize(640, 240);
        window.show();
    }
    // The appearance is not the fixture's own and would carry over into the next test, so the dark
    // look is taken back here.
    ~FindPanelViewTest() override { setAppearance(AppearanceMode::light); }

    // Returns null quietly when there is no such field, which lets a test ask whether the replace
    // row is there.
    QLineEdit *field(const QString &placeholder) const
    {
        for (QLineEdit *edit : bar.findChildren<QLineEdit *>()) {
            if (edit->placeholderText() == placeholder && !edit->isHidden())
                return edit;
        }
        return nullptr;
    }
    QLineEdit *searchField() const { return field(QStringLiteral("Найти")); }
    QLineEdit *replaceField() const { return field(QStringLiteral("Заменить на")); }

    QString counter() const
    {
        for (const QLabel *label : bar.findChildren<QLabel *>())
            return label->text();
        return QStringLiteral("<none>");
    }

    QAbstractButton *button(const QString &toolTipOrTitle) const
    {
        for (QAbstractButton *b : bar.findChildren<QAbstractButton *>()) {
            // A tooltip needs to match at its start, as more may follow the name in brackets. A
            // title has to match in full, so the title "Заменить все" does not pass for
            // "Заменить".
            if ((b->toolTip().startsWith(toolTipOrTitle) || b->text() == toolTipOrTitle) && !b->isHidden())
                return b;
        }
        ADD_FAILURE() << "no button " << qPrintable(toolTipOrTitle);
        return nullptr;
    }

    // What a person reads on the control that has the focus.
    QString focusedControl() const
    {
        // The window's own focus widget is known even while the window is not active, so these
        // tests do not wait for activation.
        const QWidget *focused = window.focusWidget();
        if (const auto *field = qobject_cast<const QLineEdit *>(focused))
            return field->placeholderText();
        if (const auto *button = qobject_cast<const QAbstractButton *>(focused))
            return button->text().isEmpty() ? button->toolTip().section(QStringLiteral(" ("), 0, 0) : button->text();
        return focused ? QStringLiteral("<%1>").arg(QString::fromLatin1(focused->metaObject()->className()))
                       : QStringLiteral("<none>");
    }

    void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
    }

    // The order matters. The model belongs to the state, so the state comes first. The layout
    // makes the window the parent of bar and editor, so they are declared after it and go before
    // it; otherwise the window would delete widgets that are members here.
    std::unique_ptr<AppState> state = makeState();
    FindModel &model = state->findModel();
    QWidget window;
    FindPanelView bar {model};
    PlainTextView editor;
};

TEST_F(FindPanelViewTest, ShowingTheBarFocusesTheSearchFieldAndTypingSearchesOnceAfterAPause)
{
    EXPECT_TRUE(bar.isHidden());
    model.show(false);
    ASSERT_FALSE(bar.isHidden());
    EXPECT_EQ(window.focusWidget(), searchField());
    // With no query there is no counter text among these.
    EXPECT_EQ(visibleTexts(bar), (QStringList {QStringLiteral("Найти"), QStringLiteral("Aa"), QStringLiteral(".*"),
                                               QStringLiteral("\\b")}));
    const QImage shown = bar.grab().toImage();
    for (const char *toolTip : {"Предыдущее", "Следующее", "Закрыть"}) {
        const QAbstractButton *symbol = button(QString::fromUtf8(toolTip));
        ASSERT_TRUE(symbol);
        EXPECT_TRUE(shows(shown, symbol->geometry(), Theme::accent.resolved(), 40))
            << toolTip << ": its symbol is drawn in the accent colour";
    }

    // Read before the first key, so that the difference at the end counts the searches caused by
    // typing.
    const qint64 before = model.searchGeneration();
    typeText(searchField(), QStringLiteral("кот"));
    EXPECT_EQ(model.query(), QStringLiteral("кот"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return counter() == u"3"; }));
    // The result is already there. The extra 300 ms give a second search, one per keystroke say,
    // the time to show itself.
    TestEnvironment::spin(300);
    EXPECT_EQ(model.searchGeneration(), before + 1) << "one search for the three keystrokes";
}

TEST_F(FindPanelViewTest, WhatIsTypedAfterTheFindCommandReplacesTheLastQuery)
{
    model.show(false);
    typeText(searchField(), QStringLiteral("кот"));
    // Two ways to arrive at the find command with an old query in the field: the bar was closed,
    // or the focus had gone to the text.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"the bar opened again", [this] { model.hide(); }},
        {"the command while the bar is open", [this] { editor.setFocus(); }},
    };
    for (const auto &[name, before] : ways) {
        SCOPED_TRACE(name);
        before();
        model.show(false);
        ASSERT_EQ(window.focusWidget(), searchField());
        typeText(searchField(), QStringLiteral("собака"));
        // Showing the bar has to select the old query. With the cursor merely at its end, the
        // first round would read "котсобака".
        EXPECT_EQ(model.query(), QStringLiteral("собака"));
    }
}

TEST_F(FindPanelViewTest, ReturnAndShiftReturnStepThroughTheMatches)
{
    // Set before the bar is shown, so the counter starts at a plain 3: matches are found, but none
    // is current.
    model.setQuery(QStringLiteral("кот"));
    model.show(false);
    ASSERT_EQ(counter(), QStringLiteral("3"));
    // From no current match Return goes to the first. Shift+Return on the first goes round to the
    // last, at 17.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        const char *counter;
        qsizetype selected;
    } steps[] = {{Qt::NoModifier, "1 из 3", 0},
                 {Qt::NoModifier, "2 из 3", 6},
                 {Qt::ShiftModifier, "1 из 3", 0},
                 {Qt::ShiftModifier, "3 из 3", 17}};
    for (const auto &step : steps) {
        press(searchField(), Qt::Key_Return, step.modifiers);
        EXPECT_EQ(counter(), QString::fromUtf8(step.counter));
        EXPECT_EQ(editor.selectedRange(), (TextRange {step.selected, 3}));
    }
    // From the third match the next one is the first again, and back from there is the third.
    button(QStringLiteral("Следующее"))->click();
    EXPECT_EQ(counter(), QStringLiteral("1 из 3"));
    button(QStringLiteral("Предыдущее"))->click();
    EXPECT_EQ(counter(), QStringLiteral("3 из 3"));
}

TEST_F(FindPanelViewTest, TheSwitchesSearchAtOnceAndAnInvalidPatternIsOutlinedInRed)
{
    // Taken literally the bracket is one more character, which the text lacks, so there are 0
    // matches. As a regular expression it opens a group that is not closed, and the counter goes
    // blank instead of showing 0.
    model.setQuery(QStringLiteral("кот("));
    model.show(false);
    EXPECT_EQ(counter(), QStringLiteral("0"));

    button(QStringLiteral("Регулярное выражение"))->click();
    EXPECT_TRUE(model.useRegex());
    EXPECT_TRUE(model.isInvalid());
    EXPECT_EQ(counter(), QString());
    const QImage invalid = Screenshots::save(bar, QStringLiteral("find-bar-invalid"));
    const QRect fieldRect = searchField()->geometry();
    // The middle of the field's top edge, where the outline runs. The same point is read again
    // once the pattern is valid.
    const QPoint edge(fieldRect.center().x(), fieldRect.top());
    EXPECT_GT(invalid.pixelColor(edge).red(), 180);
    EXPECT_LT(invalid.pixelColor(edge).green(), 120);

    button(QStringLiteral("Регулярное выражение"))->click();
    EXPECT_FALSE(model.isInvalid());
    const QImage valid = bar.grab().toImage();
    EXPECT_FALSE(valid.pixelColor(edge).red() > 180 && valid.pixelColor(edge).green() < 120);

    model.setQuery(QStringLiteral("кот"));
    // Drops "Кот" and "КОТ". The counter is read straight after the click, with no wait, so the
    // switch must search by itself at once.
    button(QStringLiteral("Учитывать регистр"))->click();
    EXPECT_EQ(counter(), QStringLiteral("1"));
    // The match that is left stands between a space and a comma, so it is a whole word and the
    // count stays at 1.
    button(QStringLiteral("Целое слово"))->click();
    EXPECT_TRUE(model.wholeWord());
    EXPECT_EQ(counter(), QStringLiteral("1"));
}

TEST_F(FindPanelViewTest, TheReplaceRowComesAndGoesWithTheReplaceMode)
{
    model.show(true);
    ASSERT_TRUE(replaceField());
    EXPECT_TRUE(visibleTexts(bar).contains(QStringLiteral("Заменить все")));
    // Puts the focus into the row that is about to go, so that its removal has to pass the focus
    // on to the search field.
    replaceField()->setFocus();

    model.show(false);
    // Lets the loop run for 50 ms, which gives a widget deleted later the time to go.
    // findChildren() also finds hidden widgets, so the count below tells gone from hidden.
    TestEnvironment::waitUntil([] { return false; }, 50);
    EXPECT_EQ(bar.findChildren<QLineEdit *>().size(), 1) << "the row is gone, not merely hidden";
    EXPECT_FALSE(visibleTexts(bar).contains(QStringLiteral("Заменить")));
    EXPECT_EQ(window.focusWidget(), searchField());
}

TEST_F(FindPanelViewTest, TabGoesRoundTheBarsControlsInOrderAndShiftTabBack)
{
    const QStringList searchRow = {QStringLiteral("Найти"),      QStringLiteral("Aa"),
                                   QStringLiteral(".*"),         QStringLiteral("\\b"),
                                   QStringLiteral("Предыдущее"), QStringLiteral("Следующее"),
                                   QStringLiteral("Закрыть")};
    const QStringList replaceRow = {QStringLiteral("Заменить на"), QStringLiteral("Заменить"),
                                    QStringLiteral("Заменить все")};
    // The replace row takes its place each time it is made again.
    for (const bool replace : {false, true, false, true}) {
        SCOPED_TRACE(replace ? "with the replace row" : "without the replace row");
        // Without, with, without, with: the second pair shows that a row made anew is put in its
        // place in the tab order again.
        model.show(replace);
        TestEnvironment::spin(20);
        ASSERT_EQ(focusedControl(), QStringLiteral("Найти"));
        // Seven stops, or ten with the replace row.
        const QStringList order = replace ? searchRow + replaceRow : searchRow;
        QStringList forward;
        for (qsizetype press = 0; press < order.size(); ++press) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            forward.append(focusedControl());
        }
        const auto shown = [](const QStringList &controls) { return controls.join(QStringLiteral(" → ")).toStdString(); };
        // The walk starts on the search field, so the first Tab reaches the second control and the
        // last one comes back to the first. The names are joined into one string, so a failure
        // prints the whole route.
        EXPECT_EQ(shown(forward), shown(order.mid(1) + order.mid(0, 1)))
            << "round to the search field, never into the text";
        QStringList backward;
        for (qsizetype press = 0; press < order.size(); ++press) {
            // Shift+Tab reaches a widget as Key_Backtab with Shift held.
            QTest::keyClick(window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(focusedControl());
        }
        // The first step back goes from the search field to the last control, and the last step
        // ends on the search field: the order reversed.
        EXPECT_EQ(shown(backward), shown(QStringList(order.rbegin(), order.rend())));
    }

    // Space presses the button that has the focus; Esc there closes the bar.
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("Aa"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(model.caseSensitive());
    EXPECT_EQ(focusedControl(), QStringLiteral("Aa"));
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(model.isVisible());
}

TEST_F(FindPanelViewTest, ReplacingChangesTheTextOneMatchOrAllAtOnce)
{
    model.setQuery(QStringLiteral("кот"));
    model.show(true);
    typeText(replaceField(), QStringLiteral("пёс"));
    EXPECT_EQ(model.replacement(), QStringLiteral("пёс"));

    // No match is current yet, so this replaces the first one. The next becomes current, 1 of the
    // 2 that are left.
    press(replaceField(), Qt::Key_Return);
    EXPECT_EQ(editor.string(), QStringLiteral("пёс и кот, и ещё КОТ.\nСобака."))
        << "the first match, with none current";
    EXPECT_EQ(counter(), QStringLiteral("1 из 2"));
    button(QStringLiteral("Заменить все"))->click();
    // "КОТ" becomes "пёс" as typed: the case of the match is not carried over.
    EXPECT_EQ(editor.string(), QStringLiteral("пёс и пёс, и ещё пёс.\nСобака."));
    EXPECT_EQ(counter(), QStringLiteral("0"));
    editor.undo();
    // One undo brings back both matches but leaves the first replacement, which was a step of its
    // own.
    EXPECT_EQ(editor.string(), QStringLiteral("пёс и кот, и ещё КОТ.\nСобака.")) << "replacing all is one step";
}

// With the small thresholds a file of more than 128 bytes is read-only.
TEST_F(FindPanelViewTest, InAReadOnlyDocumentFindingWorksAndReplacingDoesNothing)
{
    QByteArray bytes = text.toUtf8();
    while (bytes.size() <= 128)
        bytes += "\nкот";
    const QString path = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/large.txt"), bytes);
    state->openFile(path);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !state->isLoading(); }));
    ASSERT_TRUE(state->isReadOnly());
    // What the editor's bridge does with a load.
    editor.setDocumentText(state->currentText());
    // The fixture's editor is not tied to the state's document, so text and read-only mode are
    // handed over by hand.
    editor.setReadOnly(state->isReadOnly());
    const QString shown = editor.string();

    model.setQuery(QStringLiteral("кот"));
    model.setReplacement(QStringLiteral("пёс"));
    model.show(true);
    const QString matches = counter();
    press(searchField(), Qt::Key_Return);
    // Finding still moves through the matches, so the counter goes from 15 to "1 из 15".
    EXPECT_EQ(counter(), QStringLiteral("1 из %1").arg(matches));
    button(QStringLiteral("Заменить"))->click();
    button(QStringLiteral("Заменить все"))->click();
    press(replaceField(), Qt::Key_Return);
    EXPECT_EQ(editor.string(), shown);
    // An empty undo history shows that the text was not changed at any point, where equal text
    // alone could also mean a change taken back.
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    EXPECT_FALSE(state->isDirty());
    // Time for a pending save to reach the disk before the file is compared with the bytes written
    // at the start.
    TestEnvironment::spin(200);
    EXPECT_EQ(FileFixtures::readFile(path), bytes);
}

TEST_F(FindPanelViewTest, EscOrTheCloseButtonHidesTheBar)
{
    // The second round also shows that the bar comes back after being closed by Esc.
    for (const bool byKey : {true, false}) {
        model.show(false);
        ASSERT_FALSE(bar.isHidden());
        if (byKey)
            press(searchField(), Qt::Key_Escape);
        else
            button(QStringLiteral("Закрыть"))->click();
        EXPECT_FALSE(model.isVisible());
        EXPECT_TRUE(bar.isHidden());
    }
}

TEST_F(FindPanelViewTest, TheBarIsDrawnInTheThemesPanelColour)
{
    model.setQuery(QStringLiteral("кот"));
    model.show(true);
    // Makes the first match current. The counter must still say so after each change of
    // appearance.
    model.step(+1);
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        setAppearance(mode);
        const QImage image = Screenshots::save(bar, QStringLiteral("find-bar-%1").arg(AppearanceModes::rawValue(mode)));
        // A point near the corner, where the panel's background shows and no control covers it.
        EXPECT_TRUE(near(image.pixelColor(3, 3), Theme::panel.resolved()));
        EXPECT_EQ(counter(), QStringLiteral("1 из 3"));
        Screenshots::save(window, QStringLiteral("find-bar-over-the-editor-%1").arg(AppearanceModes::rawValue(mode)));
    }
}

} // namespace
