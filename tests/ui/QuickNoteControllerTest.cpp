/*
 * Runs the quick note panel from opening to saving and checks the result as files in the notes
 * folder of the test home. One controller serves the whole process, while each test has its own
 * state, which the fixture hands over before anything is opened. Toggling opens the panel or
 * closes it, and closing by toggle or Escape saves the text and keeps the panel if the write
 * fails. Closing for quit also saves, but the panel goes either way.
 */
#include "UiTestSupport.h"

#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "app/AppState.h"
#include "look/Theme.h"
#include "store/UnicodeText.h"
#include "ui/quicknote/QuickNoteController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace {

QString notesFolder()
{
    return TestEnvironment::home() + QStringLiteral("/Documents/Notes");
}

// Sorted by name so that two listings can be compared directly; a folder that does not exist gives
// an empty list.
QStringList noteFiles()
{
    return QDir(notesFolder()).entryList(QDir::Files, QDir::Name);
}

QByteArray readNote(const QString &name)
{
    QFile file(notesFolder() + u'/' + name);
    // The marker tells a file that cannot be opened from an empty note.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A state whose first note already exists, so that the quick note is the
// only file the test adds.
class QuickNoteControllerTest : public ::testing::Test
{
protected:
    // Done for each test, since the shared controller outlives the state of the test before.
    QuickNoteControllerTest() { controller.setState(&state); }

    // Runs before the fixture's members are destroyed, so the state is still there if closing has
    // a text to save.
    void TearDown() override
    {
        // The controller is shared by the process; no panel outlives a test.
        QuickNoteController::shared().closeForQuit();
    }

    AppState state;
    QuickNoteController &controller = QuickNoteController::shared();
};

} // namespace

TEST_F(QuickNoteControllerTest, TypedTextAndEscapeGiveOneNoteNamedAfterItsFirstLine)
{
    // Taking these names away from the later listing leaves just what the panel wrote, whatever
    // the state created on its own.
    const QStringList before = noteFiles();
    controller.toggle();
    ASSERT_TRUE(controller.panel());
    QuickNotePanel *panel = controller.panel();
    EXPECT_EQ(panel->size(), QSize(600, 400));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred on the screen, give or take the window frame's few pixels.
    EXPECT_LE((panel->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center())
                  .manhattanLength(),
              8);
    EXPECT_FALSE(controller.textView()->showInvisibles()) << "the setting is off";

    typeText(controller.textView(), QStringLiteral("Список покупок\nмолоко "));
    Screenshots::save(*panel, QStringLiteral("quick-note-typed"));
    pressKey(controller.textView(), Qt::Key_Escape);

    EXPECT_FALSE(controller.panel());
    QStringList added = noteFiles();
    for (const QString &name : before)
        added.removeOne(name);
    ASSERT_EQ(added, QStringList {QStringLiteral("Список покупок.txt")});
    // The blank after the last word and the missing final newline must reach the file exactly as
    // typed.
    EXPECT_EQ(readNote(added.first()), QStringLiteral("Список покупок\nмолоко ").toUtf8());
    EXPECT_EQ(state.store().notes().first().title, QStringLiteral("Список покупок"));
}

// The pixels between the first letter and the last one of the panel's
// one-line text that are not the editor's background: the marks of blanks.
int inkBetweenTheLetters(QuickNoteController &controller, const QString &name)
{
    PlainTextView *view = controller.textView();
    const QImage image = Screenshots::save(*controller.panel(), name);
    // A cursor of its own on the document, so that measuring does not move the caret in the view.
    QTextCursor cursor(view->document());
    // Position 1 is just after the first letter; the end of the block and one step left is just
    // before the last. In "a    b" these are 1 and 5, with the four blanks between them. The text
    // needs at least two letters.
    cursor.setPosition(1);
    const QRect first = view->cursorRect(cursor);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left);
    const QRect last = view->cursorRect(cursor);
    // Cursor rectangles are relative to the viewport but the image is of the whole panel, so each
    // point is shifted by this origin.
    const QPoint origin = view->viewport()->mapTo(controller.panel(), QPoint(0, 0));
    const QColor background = Theme::editorBackground.resolved();
    int ink = 0;
    for (int y = first.top(); y <= first.bottom(); ++y) {
        // Two pixels are left out on each side to keep the edges of the letters from counting as
        // marks.
        for (int x = first.left() + 2; x < last.left() - 2; ++x)
            ink += image.pixelColor(origin + QPoint(x, y)) != background ? 1 : 0;
    }
    return ink;
}

TEST_F(QuickNoteControllerTest, BlanksAreMarkedOnlyWhileTheSettingAsksForThem)
{
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("a    b"));
    EXPECT_EQ(inkBetweenTheLetters(controller, QStringLiteral("quick-note-invisibles-off")), 0);
    state.setShowInvisibles(true);
    EXPECT_GT(inkBetweenTheLetters(controller, QStringLiteral("quick-note-invisibles-on")), 0);
    state.setShowInvisibles(false);
    EXPECT_EQ(inkBetweenTheLetters(controller, QStringLiteral("quick-note-invisibles-off-again")), 0);

    // A panel opened while the setting is on marks them from the start.
    state.setShowInvisibles(true);
    controller.toggle();
    // The first toggle closes the panel and saves its text; this one opens a new panel with the
    // setting already on.
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("a    b"));
    EXPECT_GT(inkBetweenTheLetters(controller, QStringLiteral("quick-note-invisibles-on-opening")), 0);
    state.setShowInvisibles(false);
}

TEST_F(QuickNoteControllerTest, ABlankTextSavesNothingAndTheNextPanelStartsEmpty)
{
    const QStringList before = noteFiles();
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("  \n\t\n"));
    controller.toggle();
    EXPECT_FALSE(controller.panel());
    EXPECT_EQ(noteFiles(), before);

    // The blank text was dropped when the panel closed, and must not come back in the next one.
    controller.toggle();
    ASSERT_TRUE(controller.textView());
    EXPECT_TRUE(controller.textView()->string().isEmpty());
}

TEST_F(QuickNoteControllerTest, ATextThatCannotBeWrittenStaysInTheOpenPanelWithTheReason)
{
    // Without its folder the note cannot be written, which makes the save on Escape fail.
    ASSERT_TRUE(QDir(notesFolder()).removeRecursively());
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("Важное"));
    pressKey(controller.textView(), Qt::Key_Escape);

    ASSERT_TRUE(controller.panel());
    EXPECT_EQ(controller.textView()->string(), QStringLiteral("Важное"));
    ASSERT_TRUE(state.notice());
    EXPECT_TRUE(state.notice()->startsWith(QStringLiteral("Не удалось сохранить: "))) << state.notice()->toStdString();

    // Once the folder is back, the same close writes it, into one note.
    ASSERT_TRUE(QDir().mkpath(notesFolder()));
    pressKey(controller.textView(), Qt::Key_Escape);
    EXPECT_FALSE(controller.panel());
    // The folder was made anew and empty, so the full listing can be checked without a list from
    // before.
    EXPECT_EQ(noteFiles(), QStringList {QStringLiteral("Важное.txt")});
    EXPECT_EQ(readNote(QStringLiteral("Важное.txt")), QStringLiteral("Важное").toUtf8());
}

TEST_F(QuickNoteControllerTest, APanelOpenAtQuitIsSavedEvenWhenItCannotBe)
{
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("При выходе"));
    controller.closeForQuit();
    EXPECT_FALSE(controller.panel());
    EXPECT_EQ(readNote(QStringLiteral("При выходе.txt")), QStringLiteral("При выходе").toUtf8());

    // The same failure that keeps the panel open on Escape must not hold up quitting: the text is
    // lost and the panel closes.
    ASSERT_TRUE(QDir(notesFolder()).removeRecursively());
    controller.toggle();
    typeText(controller.textView(), QStringLiteral("Потеряно"));
    controller.closeForQuit();
    EXPECT_FALSE(controller.panel());
}
