/*
 * Checks that the menu shortcuts for line commands change the text of the focused editor. The menu
 * bar and the editor share one AppState, and each key press builds on the text left by the one
 * before.
 */
#include "shell/MenuBar.h"

#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "support/QStringPrinter.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The editor in a window that carries the program's menus: the line
// commands' keys reach the focused editor through them.
TEST(EditorKeys, TheMenuKeysRunTheLineCommandsInTheFocusedEditor)
{
    AppState state;
    QMainWindow window;
    MenuBar::build(window.menuBar(), state, [](const QString &) {});
    auto *editor = new EditorView(state);
    window.setCentralWidget(editor);
    window.resize(640, 420);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PlainTextView *view = editor->textView();
    view->setDocumentText(QStringLiteral("one\ntwo\nthree"));
    view->setFocus();
    // Offset 5 with length 0 puts the caret inside "two", which starts at offset 4 after "one" and
    // its line break.
    view->selectRange(5, 0);

    QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(view->string(), QStringLiteral("two\none\nthree"));
    QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(view->string(), QStringLiteral("one\ntwo\nthree"));
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(view->string(), QStringLiteral("one\ntwo\ntwo\nthree"));
    QTest::keyClick(view, Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->string(), QStringLiteral("one\ntwo\nthree"));
    // The text is the same as at the start, yet the document counts as changed.
    EXPECT_TRUE(state.isDirty());
}

} // namespace
