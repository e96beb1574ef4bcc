/*
 * Drives the menus the way a person does, with mouse and key events sent to the native windows,
 * and checks the text each chosen row leaves behind. Every MenuChoice gives a starting text, a
 * caret, a path through the menus and the expected result. The fixture puts the built menu bar and
 * an editor on one shared state in a plain window, and choose() walks the path. The same helper
 * then picks the undo row, which has to bring the starting text back in a single step.
 */
#include "shell/MenuBar.h"

#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "support/QStringPrinter.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// How a person takes a row of an open menu: a click on it, or Down until it
// is the active row and then Right (a submenu) or Return.
enum class Way { click, keys };

// The whole title must match, including any mnemonic mark. A miss is recorded as a failure here,
// but the caller still has to stop on the null result.
QAction *actionTitled(const QList<QAction *> &actions, const QString &title)
{
    for (QAction *action : actions) {
        if (action->text() == title)
            return action;
    }
    ADD_FAILURE() << "no item " << title.toStdString();
    return nullptr;
}

// Visibility alone is not enough: the events below are sent to the menu's native window, which has
// to exist first.
bool waitShown(QMenu *menu)
{
    return TestEnvironment::waitUntil([menu] { return menu->isVisible() && menu->windowHandle(); });
}

// Opens the menu path.first() with a click on its title in the bar, then
// takes each further title of the path in the menu open at that moment.
void choose(QMenuBar *bar, const QStringList &path, Way way)
{
    QAction *top = actionTitled(bar->actions(), path.first());
    ASSERT_TRUE(top);
    // The click goes to the window and not to the menu bar widget, so Qt finds the target and
    // opens the popup as it does for real input. The position must therefore be in the window's
    // coordinates.
    QWidget *window = bar->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(window, bar->actionGeometry(top).center()));
    QMenu *menu = top->menu();
    ASSERT_TRUE(waitShown(menu)) << path.first().toStdString();
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction *row = actionTitled(menu->actions(), path.at(i));
        ASSERT_TRUE(row);
        QWindow *popup = menu->windowHandle();
        if (way == Way::click) {
            QTest::mouseClick(popup, Qt::LeftButton, {}, menu->actionGeometry(row).center());
        } else {
            // Gives up once there have been as many presses as the menu has actions. With three
            // actions, steps 0, 1 and 2 each allow a press and step 3 fails, so a row that cannot
            // become active does not hang the test.
            for (int steps = 0; menu->activeAction() != row; ++steps) {
                ASSERT_LT(steps, menu->actions().size()) << path.at(i).toStdString();
                QTest::keyClick(popup, Qt::Key_Down);
            }
            QTest::keyClick(popup, row->menu() ? Qt::Key_Right : Qt::Key_Return);
        }
        // For a submenu the next title is looked up in the menu just opened; for a final row the
        // menu stays as it is and the path ends.
        if (row->menu()) {
            menu = row->menu();
            ASSERT_TRUE(waitShown(menu)) << path.at(i).toStdString();
        }
    }
    // An open popup would take the next click for itself, so the walk ends only when the last one
    // has closed.
    ASSERT_TRUE(TestEnvironment::waitUntil([] { return !QApplication::activePopupWidget(); }));
}

struct MenuChoice
{
    // Becomes part of the generated test's name, so it must be unique and made of ASCII letters,
    // digits and underscores. It also names the screenshot.
    const char *name;
    QStringList path;
    Way way;
    QString text;
    qsizetype caret;
    QString expected;
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const MenuChoice &choice, std::ostream *os)
{
    *os << choice.name;
}

class MenuChoicesTest : public testing::TestWithParam<MenuChoice>
{
protected:
    void SetUp() override
    {
        // The bar is built before there is an editor, so its rows have to find the view to act on
        // when they are chosen.
        MenuBar::build(window.menuBar(), state, [](const QString &) {});
        editor = new EditorView(state);
        window.setCentralWidget(editor);
        window.resize(640, 420);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the window so that it outlives it, and with it the editor, which the window
    // owns as its central widget.
    AppState state;
    QMainWindow window;
    EditorView *editor = nullptr;
};

// A row chosen in an open menu does what its shortcut does, to the view that
// had the keyboard before the menu opened, as one undo step that the menu's
// own "Отменить" takes back.
TEST_P(MenuChoicesTest, AChosenRowActsOnTheFocusedViewAsOneUndoStep)
{
    const MenuChoice &choice = GetParam();
    PlainTextView *view = editor->textView();
    view->setDocumentText(choice.text);
    view->setFocus();
    view->selectRange(choice.caret, 0);
    // The zero-width space at the end is missing from the expected texts, so the paste rows also
    // show that it is stripped on the way in.
    QApplication::clipboard()->setText(QStringLiteral("pasted\u200B"));

    choose(window.menuBar(), choice.path, choice.way);
    EXPECT_EQ(view->string(), choice.expected);
    EXPECT_TRUE(view->hasFocus());
    Screenshots::save(window, QStringLiteral("menu-choice-") + QString::fromLatin1(choice.name));

    // One choice must restore the text completely: a row that made two undo steps would leave a
    // half-changed text here.
    choose(window.menuBar(), {u"Правка"_qs, u"Отменить"_qs}, Way::click);
    EXPECT_EQ(view->string(), choice.text);
}

// Carets count from the start of the text, the line break included. In "one\ntwo" 3 is the end of
// the first line, which gives "onepasted", and 5 is inside "two", whose removal takes the break
// before it too. The sort and upper-case rows start without a selection and change the whole text.
INSTANTIATE_TEST_SUITE_P(
    Rows, MenuChoicesTest,
    testing::Values(
        MenuChoice {"paste", {u"Правка"_qs, u"Вставить"_qs}, Way::click, u"one\ntwo"_qs, 3, u"onepasted\ntwo"_qs},
        MenuChoice {"paste_keys", {u"Правка"_qs, u"Вставить"_qs}, Way::keys, u"one\ntwo"_qs, 0, u"pastedone\ntwo"_qs},
        MenuChoice {"sort", {u"Текст"_qs, u"Сортировать строки"_qs}, Way::click, u"cherry\napple\nbanana"_qs, 0,
                    u"apple\nbanana\ncherry"_qs},
        MenuChoice {"sort_keys", {u"Текст"_qs, u"Сортировать строки"_qs}, Way::keys, u"cherry\napple\nbanana"_qs, 0,
                    u"apple\nbanana\ncherry"_qs},
        MenuChoice {"upper_keys", {u"Текст"_qs, u"Регистр"_qs, u"ВЕРХНИЙ"_qs}, Way::keys, u"ab\ncd"_qs, 0,
                    u"AB\nCD"_qs},
        MenuChoice {"duplicate", {u"Правка"_qs, u"Операции со строками"_qs, u"Дублировать строку"_qs}, Way::click,
                    u"one\ntwo"_qs, 1, u"one\none\ntwo"_qs},
        MenuChoice {"delete_keys", {u"Правка"_qs, u"Операции со строками"_qs, u"Удалить строку"_qs}, Way::keys,
                    u"one\ntwo"_qs, 5, u"one"_qs}),
    [](const testing::TestParamInfo<MenuChoice> &info) { return std::string(info.param.name); });

} // namespace
