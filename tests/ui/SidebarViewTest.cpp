/*
 * Runs the sidebar against a real notes folder on disk and an AppState. A test writes its notes
 * first, calls start() to build state and view, then clicks, types, drags or picks menu items, and
 * checks the rows, the active tab and the files. The list follows the state with a delay, so rows
 * are mostly awaited through rowsBecome, while state and disk are read directly after an action.
 */
#include "ui/sidebar/FolderNameDialog.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/sidebar/SidebarView.h"

#include "UiTestSupport.h"
#include "ViewReading.h"
#include "ViewTestSupport.h"
#include "app/AppTestSupport.h"
#include "support/FileFixtures.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using AppTestSupport::notesFolder;
using AppTestSupport::writeNote;
using Kind = SidebarRows::Row::Kind;

// The place a deleted item lands in the home Trash, where it keeps its own name under files.
QString trashed(const QString &name)
{
    return TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/") + name;
}

// Holds one state and one sidebar per test. The plain pointers belong to the sidebar's widget tree
// and are null until start() has run.
class SidebarViewTest : public testing::Test
{
protected:
    void start()
    {
        // The state comes after the test's files are written, so the notes are there when it
        // starts and the newest can open.
        state = AppTestSupport::makeState();
        sidebar = std::make_unique<SidebarView>(*state);
        sidebar->resize(260, 640);
        sidebar->show();
        list = sidebar->findChild<QListView *>(QStringLiteral("notesList"));
        searchField = sidebar->findChild<QLineEdit *>(QStringLiteral("searchField"));
        model = qobject_cast<SidebarModel *>(list->model());
        ASSERT_TRUE(list && searchField && model);
    }

    // The rows as a person reads them: headers marked with "#", the active
    // file tab and the highlighted note starred.
    QStringList rows() const
    {
        // The two stars have different sources: a note's comes from the list's selection, a file
        // tab's from the row's own isActive. A selected file tab without that flag would show no
        // star.
        QStringList lines;
        for (int position = 0; position < model->rowCount(); ++position) {
            const SidebarRows::Row &row = model->row(position);
            const bool selected = list->selectionModel()->isSelected(model->index(position));
            switch (row.kind) {
            case Kind::note:
                lines.append(u"  " + row.note.title + (selected ? u" *" : u""));
                break;
            case Kind::fileTab:
                lines.append(u"  [" + row.text + (row.isActive ? u"] *" : u"]"));
                break;
            default:
                lines.append(u"# " + row.text);
                break;
            }
        }
        return lines;
    }

    bool rowsBecome(const QStringList &expected)
    {
        const bool reached = TestEnvironment::waitUntil([&] { return rows() == expected; });
        // Compares again after the wait, as joined text, so that a timeout prints both lists in
        // full.
        EXPECT_EQ(rows().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        return reached;
    }

    // Waits for the row to be listed: the list follows the models on the
    // next turn of the event loop.
    QPoint centreOf(const QString &shown) const
    {
        // Compares the display text, and the first match wins, headers included. Where two notes
        // share a title, centreOfNote is the one to use.
        TestEnvironment::waitUntil([&] { return indexOf(shown).isValid(); });
        for (int position = 0; position < model->rowCount(); ++position) {
            if (model->index(position).data().toString() == shown)
                return list->visualRect(model->index(position)).center();
        }
        // The test is marked as failed here, but the caller goes on with a null point.
        ADD_FAILURE() << "no row " << shown.toStdString();
        return {};
    }

    // The row of the note whose file has the name; titles need not differ.
    QPoint centreOfNote(const QString &fileName) const
    {
        // Looks by file name in whatever folder the note is, so the same call still finds it after
        // a move. It is run again after the wait because the rows may have changed in between.
        const auto find = [&] {
            for (int position = 0; position < model->rowCount(); ++position) {
                const SidebarRows::Row &row = model->row(position);
                if (row.kind == Kind::note && QFileInfo(row.note.url).fileName() == fileName)
                    return model->index(position);
            }
            return QModelIndex();
        };
        TestEnvironment::waitUntil([&] { return find().isValid(); });
        EXPECT_TRUE(find().isValid()) << fileName.toStdString();
        return list->visualRect(find()).center();
    }

    // Doesn't wait; a text that isn't listed gives an invalid index.
    QModelIndex indexOf(const QString &shown) const
    {
        for (int position = 0; position < model->rowCount(); ++position) {
            if (model->index(position).data().toString() == shown)
                return model->index(position);
        }
        return {};
    }

    // Drops the data on the row showing `target`, as a drag from anywhere
    // would; whether the view accepted it. A drag that hovers refused never
    // drops (the system cancels it), so the hover must be accepted too.
    bool drop(const QMimeData &data, const QString &target)
    {
        // The point is in viewport coordinates, which is where the item view takes its drag
        // events. sendEvent returns once the event is handled, so acceptance can be read on the
        // next line.
        const QPoint at = centreOf(target);
        QWidget *viewport = list->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Returning here keeps a refused hover from ever reaching the drop, as in a real drag.
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }

    // A right-click at `position` of the rows, delivered as the window
    // system delivers it (the press, then the context menu it asks for);
    // the menu it opened, if any.
    QMenu *rightClick(const QPoint &position)
    {
        QWidget *window = list->window();
        // Sent to the window and not to the list, so the click takes the route through the
        // platform that ends in a context menu. The position has to be turned from viewport into
        // window coordinates for that.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(window, position));
        // Null when no popup is open or the open one isn't a menu.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // Empties the field and also the store's query directly, so that typing starts with no earlier
    // search in effect. An empty text therefore just ends the search.
    void search(const QString &text)
    {
        searchField->clear();
        state->store().updateSearch(QString());
        UiTestSupport::typeText(searchField, text);
    }

    // Declared before the sidebar, which refers to it: members are destroyed in reverse order, so
    // the view goes first.
    std::unique_ptr<AppState> state;
    std::unique_ptr<SidebarView> sidebar;
    QListView *list = nullptr;
    QLineEdit *searchField = nullptr;
    SidebarModel *model = nullptr;
};

TEST_F(SidebarViewTest, NotesAreGroupedBySubfolderInTheStoresOrder)
{
    // A larger last argument makes an older note: 10 is listed above 300.
    writeNote(QStringLiteral("Старая.txt"), "Старая\nкорень", 300);
    writeNote(QStringLiteral("Свежая.txt"), "Свежая\nкорень", 10);
    writeNote(QStringLiteral("Проекты/План.txt"), "План\nна неделю", 20);
    writeNote(QStringLiteral("10 идей/Идея.txt"), "Идея", 40);
    writeNote(QStringLiteral("2 черновика/Набросок.txt"), "Набросок", 50);
    // The names pin the folder order. 2 comes before 10 by number, and архив before Проекты
    // whatever the case, where plain character codes would put the capital first.
    QDir(notesFolder()).mkdir(QStringLiteral("Beta"));
    QDir(notesFolder()).mkdir(QStringLiteral("архив"));
    start();

    // The newest note opens at start and is highlighted.
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Свежая *"), QStringLiteral("  Старая"),
                QStringLiteral("# 2 черновика"), QStringLiteral("  Набросок"), QStringLiteral("# 10 идей"),
                QStringLiteral("  Идея"), QStringLiteral("# Beta"), QStringLiteral("# архив"),
                QStringLiteral("# Проекты"), QStringLiteral("  План")});
}

TEST_F(SidebarViewTest, TheHighlightFollowsTheActiveTabAndOpenFilesStandAbove)
{
    writeNote(QStringLiteral("Первая.txt"), "Первая", 100);
    writeNote(QStringLiteral("Вторая.txt"), "Вторая", 10);
    // Lies outside the notes folder, so it opens as a file with its own section and not as a note.
    const QString file = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/журнал.log"), "x");
    start();
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Вторая *"), QStringLiteral("  Первая")});

    // The click changes the active tab at once; the highlight in the list is awaited afterwards.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("Первая")));
    ASSERT_TRUE(state->activeTab());
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Первая"));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Вторая"), QStringLiteral("  Первая *")});

    // The star leaves the note, since the active tab is now a file, and no note stays highlighted.
    state->openFile(file);
    rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log] *"), QStringLiteral("# Заметки"),
                QStringLiteral("  Вторая"), QStringLiteral("  Первая")});

    // A click on a header changes nothing; a click on a note opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("Заметки")));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives an
    // unwanted change time to show up.
    TestEnvironment::spin(50);
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("журнал.log"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("Вторая")));
    rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log]"), QStringLiteral("# Заметки"),
                QStringLiteral("  Вторая *"), QStringLiteral("  Первая")});

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("журнал.log")));
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("журнал.log"));
    rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log] *"), QStringLiteral("# Заметки"),
                QStringLiteral("  Вторая"), QStringLiteral("  Первая")});

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("журнал.log"))),
                            {QStringLiteral("Закрыть")});
    // The tab beside the closed one becomes active.
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Вторая"), QStringLiteral("  Первая *")});
}

TEST_F(SidebarViewTest, SearchFindsTitlesAndPreviewsAtOnceAndContentLaterButNeverStaleContent)
{
    writeNote(QStringLiteral("Список покупок.txt"), "Список покупок\nмолоко, хлеб", 30);
    writeNote(QStringLiteral("Проекты/Рецепт.txt"), "Рецепт\nборщ со свёклой", 20);
    // The 400 filler characters push the word out of reach of the preview, so only a search of the
    // file's content can find it.
    writeNote(QStringLiteral("Дневник.txt"), "Дневник\n" + QByteArray(400, 'x') + "\nв самом конце ЖИРАФ\n", 10);
    start();

    // Capitals find the lower-case title. The row has no star because the open note is the newest,
    // Дневник.
    search(QStringLiteral("ПОКУП"));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Список покупок")});
    // The spaces around the word don't count, and the match is in the preview. The note's folder
    // gets no header of its own in the results.
    search(QStringLiteral("  свёкл "));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Рецепт")});

    search(QStringLiteral("жираф"));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Дневник *")});
    // One more letter: the matches of the shorter query go at once and the
    // new query's own content search finds nothing.
    UiTestSupport::typeText(searchField, QStringLiteral("ы"));
    // The store has the longer query as soon as the key is handled, while the rows are awaited.
    EXPECT_EQ(state->store().searchQuery(), QStringLiteral("жирафы"));
    rowsBecome({QStringLiteral("# Заметки")});
    // Gives a late content result time to arrive. The rows are then read directly, because
    // rowsBecome is content with the first moment they match.
    TestEnvironment::spin(500);
    EXPECT_EQ(rows().join(u'\n').toStdString(), "# Заметки");

    // White space alone is no search, so the grouped list comes back with its folder header.
    search(QStringLiteral("   "));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Дневник *"), QStringLiteral("  Список покупок"),
                QStringLiteral("# Проекты"), QStringLiteral("  Рецепт")});
}

TEST_F(SidebarViewTest, DroppingANoteOnAFolderHeaderMovesItsFile)
{
    writeNote(QStringLiteral("Перенос.txt"), "Перенос\nтекст", 30);
    writeNote(QStringLiteral("Останется.txt"), "Останется", 10);
    QDir(notesFolder()).mkdir(QStringLiteral("Архив"));
    start();
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Останется *"), QStringLiteral("  Перенос"),
                QStringLiteral("# Архив")});

    // The same data a drag from the list would carry. The model hands over a new object, so the
    // test has to delete it.
    std::unique_ptr<QMimeData> dragged(model->mimeData({indexOf(QStringLiteral("Перенос"))}));
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(drop(*dragged, QStringLiteral("Архив")));
    // The file has moved by the time drop returns; only the rows need a wait.
    EXPECT_FALSE(QFile::exists(notesFolder() + QStringLiteral("/Перенос.txt")));
    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Архив/Перенос.txt")), "Перенос\nтекст");
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Останется *"), QStringLiteral("# Архив"),
                QStringLiteral("  Перенос")});

    // Two refusals: a text that is no id at all, and a well-formed id that belongs to no note.
    QMimeData garbage;
    garbage.setText(QStringLiteral("не заметка"));
    EXPECT_FALSE(drop(garbage, QStringLiteral("Заметки")));
    QMimeData unknown;
    unknown.setText(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_FALSE(drop(unknown, QStringLiteral("Заметки")));
    // Text holding one existing id among others names it.
    QMimeData mixed;
    // Notes run from newest to oldest, so the last one is Перенос, now in Архив. Its id in
    // capitals after a line of other text must still bring the file back to the top folder.
    const QString id = state->store().notes().constLast().id.toString(QUuid::WithoutBraces);
    mixed.setData(SidebarModel::noteIDsMimeType, (u"мусор\n" + id.toUpper()).toUtf8());
    EXPECT_TRUE(drop(mixed, QStringLiteral("Заметки")));
    EXPECT_TRUE(QFile::exists(notesFolder() + QStringLiteral("/Перенос.txt")));

    search(QStringLiteral("Перенос"));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Перенос")});
    // Taken anew because the rows were rebuilt for the search. The header reads the same as before
    // but stands for results and not for a folder.
    std::unique_ptr<QMimeData> again(model->mimeData({indexOf(QStringLiteral("Перенос"))}));
    EXPECT_FALSE(drop(*again, QStringLiteral("Заметки"))) << "the search results take no drops";
}

TEST_F(SidebarViewTest, ContextMenusAndAlertsChangeTheDisk)
{
    writeNote(QStringLiteral("Заметка.txt"), "Заметка\nтекст", 10);
    QDir(notesFolder()).mkdir(QStringLiteral("Архив"));
    start();
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Заметка *"), QStringLiteral("# Архив")});
    const QUuid activeTab = *state->activeTabID();

    // Found by file name, since after the duplication below two rows carry the title Заметка.
    QMenu *menu = ViewTestSupport::openContextMenu(list, centreOfNote(QStringLiteral("Заметка.txt")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ViewTestSupport::actionTexts(*menu),
              (QStringList {QStringLiteral("Переместить в"), QStringLiteral("Показать в файловом менеджере"),
                            QStringLiteral("Дублировать"), QStringLiteral("Удалить")}));
    ViewTestSupport::choose(menu, {QStringLiteral("Дублировать")});
    // The copy has the same content and gets its name from the original's with copy added.
    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Заметка copy.txt")), "Заметка\nтекст");
    EXPECT_EQ(state->activeTabID(), activeTab) << "the copy is not opened";

    sidebar->findChild<QAbstractButton *>(QStringLiteral("newFolderButton"))->click();
    auto *newFolder = sidebar->findChild<FolderNameDialog *>(QStringLiteral("newFolderDialog"));
    ASSERT_TRUE(newFolder && newFolder->isVisible());
    EXPECT_EQ(newFolder->nameField()->placeholderText(), QStringLiteral("Имя папки"));
    // The colon becomes a dash in the folder's name, while the ampersand stays. Since menus read
    // an ampersand as a shortcut mark, the name also tests the move menu further down.
    UiTestSupport::typeText(newFolder->nameField(), QStringLiteral("R&D: планы"));
    newFolder->confirmButton()->click();
    EXPECT_FALSE(newFolder->isVisible());
    // If the expected folder is missing, this holds the names of the folders there are, and the
    // failing check below prints them.
    const QString created = state->store().folders().contains(QStringLiteral("R&D- планы"))
                                ? QStringLiteral("R&D- планы")
                                : state->store().folders().join(u'|');
    EXPECT_TRUE(QFileInfo(notesFolder() + u'/' + created).isDir()) << created.toStdString();

    // The list is a path through the menu: first the submenu, then the folder in it.
    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOfNote(QStringLiteral("Заметка.txt"))),
                            {QStringLiteral("Переместить в"), created});
    EXPECT_TRUE(QFile::exists(notesFolder() + u'/' + created + QStringLiteral("/Заметка.txt")));

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("Архив"))),
                            {QStringLiteral("Переименовать…")});
    auto *rename = sidebar->findChild<FolderNameDialog *>(QStringLiteral("renameFolderDialog"));
    ASSERT_TRUE(rename && rename->isVisible());
    EXPECT_EQ(rename->name(), QStringLiteral("Архив"));
    // Cancelling must leave the folder on disk as it was.
    rename->cancelButton()->click();
    EXPECT_TRUE(QFileInfo(notesFolder() + QStringLiteral("/Архив")).isDir());
    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("Архив"))),
                            {QStringLiteral("Переименовать…")});
    // The pointer from the first opening is used again, so the sidebar has to keep one rename
    // dialog and reopen it.
    rename->setName(QStringLiteral("Старое"));
    rename->confirmButton()->click();
    EXPECT_TRUE(QFileInfo(notesFolder() + QStringLiteral("/Старое")).isDir());
    EXPECT_FALSE(QFileInfo::exists(notesFolder() + QStringLiteral("/Архив")));

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("Старое"))),
                            {QStringLiteral("Удалить папку")});
    EXPECT_FALSE(QFileInfo::exists(notesFolder() + QStringLiteral("/Старое")));
    // The folder goes to the Trash as a folder, under its new name.
    EXPECT_TRUE(QFileInfo(trashed(QStringLiteral("Старое"))).isDir());

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOfNote(QStringLiteral("Заметка copy.txt"))),
                            {QStringLiteral("Удалить")});
    EXPECT_EQ(FileFixtures::readFile(trashed(QStringLiteral("Заметка copy.txt"))), "Заметка\nтекст");
    // The note is still highlighted after its move, so its tab followed the file. The top header
    // stays although no note is left under it.
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("# ") + created, QStringLiteral("  Заметка *")});
}

TEST_F(SidebarViewTest, ARightClickOnlyShowsTheMenuOfTheRowItsItemsActOn)
{
    writeNote(QStringLiteral("Активная.txt"), "Активная", 10);
    writeNote(QStringLiteral("Другая.txt"), "Другая\nтекст", 20);
    QDir(notesFolder()).mkdir(QStringLiteral("Архив"));
    const QString file = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/журнал.log"), "x");
    start();
    sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    // The file is opened first and the newest note after it, so the note is active and the file's
    // tab waits in the background.
    state->openFile(file);
    state->openNote(state->store().notes().first().id);
    rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log]"), QStringLiteral("# Заметки"),
                QStringLiteral("  Активная *"), QStringLiteral("  Другая"), QStringLiteral("# Архив")});
    const QUuid active = *state->activeTabID();
    // The focus is put outside the list, so a right-click that took it would be noticed.
    searchField->setFocus();

    // Each menu leaves the rows, the active tab and the focus as they were
    // until one of its items is chosen.
    const struct
    {
        // The cases build on each other: the first leaves a copy, the second moves the original to
        // Архив, and the third deletes it from there.
        const char *row;
        QStringList item;
    } cases[] = {
        {"Другая.txt", {QStringLiteral("Дублировать")}},
        {"Другая.txt", {QStringLiteral("Переместить в"), QStringLiteral("Архив")}},
        {"Другая.txt", {QStringLiteral("Удалить")}},
        {"журнал.log", {QStringLiteral("Закрыть")}},
    };
    for (const auto &step : cases) {
        const QString row = QString::fromUtf8(step.row);
        SCOPED_TRACE(row.toStdString() + " " + step.item.join(u'/').toStdString());
        // Notes are looked up by file name because the copy has the same title; the open file's
        // row shows its name.
        QMenu *menu = rightClick(row.endsWith(u".txt") ? centreOfNote(row) : centreOf(row));
        ASSERT_NE(menu, nullptr);
        // Time for a delayed change of tab, focus or highlight to appear before the checks.
        TestEnvironment::spin(20);
        EXPECT_EQ(state->activeTabID(), active);
        EXPECT_EQ(QApplication::focusWidget(), searchField);
        // Keeps just the starred rows, so a second highlight would fail as well as a lost one.
        EXPECT_EQ(rows().filter(QStringLiteral(" *")), QStringList {QStringLiteral("  Активная *")});
        ViewTestSupport::choose(menu, step.item);
        // Choosing an item must not change the active tab either, even when it closes or deletes
        // something else.
        EXPECT_EQ(state->activeTabID(), active);
    }
    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Другая copy.txt")), "Другая\nтекст");
    EXPECT_FALSE(QFile::exists(notesFolder() + QStringLiteral("/Другая.txt")));
    EXPECT_EQ(FileFixtures::readFile(trashed(QStringLiteral("Другая.txt"))), "Другая\nтекст")
        << "moved to its folder, then deleted from there";
    EXPECT_EQ(AppTestSupport::tabTitles(*state), QStringList {QStringLiteral("Активная")});
    // The copy is the newest note.
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Другая"), QStringLiteral("  Активная *"),
                QStringLiteral("# Архив")});
}

TEST_F(SidebarViewTest, FromTheKeyboardTheListShowsItsRowAndTheMenuKeyOpensThatRowsMenu)
{
    writeNote(QStringLiteral("Активная.txt"), "Активная", 10);
    writeNote(QStringLiteral("Архив/План.txt"), "План", 20);
    start();
    // Without an active window there is no focus widget, and the key steps below would have
    // nothing to go to.
    sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Активная *"), QStringLiteral("# Архив"),
                QStringLiteral("  План")});
    const QUuid active = *state->activeTabID();

    // Tab goes through the two buttons, the search field and the list as
    // they are laid out; Space presses a button.
    auto *newFolder = sidebar->findChild<QAbstractButton *>(QStringLiteral("newFolderButton"));
    newFolder->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int press = 0; press < 3; ++press) {
        // The key goes to whichever widget has the focus now, so the three presses walk on from
        // one to the next.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(reached, (QStringList {QStringLiteral("newNoteButton"), QStringLiteral("searchField"),
                                     QStringLiteral("notesList")}));
    // The same way back in three steps: search field, new note button, new folder button.
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(searchField, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), newFolder);
    QTest::keyClick(newFolder, Qt::Key_Space);
    auto *newFolderDialog = sidebar->findChild<FolderNameDialog *>(QStringLiteral("newFolderDialog"));
    ASSERT_TRUE(newFolderDialog->isVisible());
    newFolderDialog->cancelButton()->click();

    // Focus given as by the Tab key. The list's current row is then the active note, where the
    // arrows start.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list->currentIndex().data().toString(), QStringLiteral("Активная"));
    // Down reaches the folder's header: it is outlined, the highlight and
    // the active tab stay on the note.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().data().toString(), QStringLiteral("Архив"));
    rowsBecome({QStringLiteral("# Заметки"), QStringLiteral("  Активная *"), QStringLiteral("# Архив"),
                QStringLiteral("  План")});
    EXPECT_EQ(state->activeTabID(), active);
    const QImage outlined = Screenshots::save(*sidebar, QStringLiteral("sidebar-keyboard-row"));
    // visualRect is relative to the list, while the image shows the whole sidebar, so the list's
    // position is added.
    const QRect header = list->visualRect(list->currentIndex()).translated(list->pos());
    const QColor accent = sidebar->palette().color(QPalette::Highlight);
    EXPECT_TRUE(ViewReading::shows(outlined, QRect(header.left(), header.top(), header.width(), 3), accent, 60))
        << "the ring along the header's top edge";

    // The move is pressed first to reach the row, and Key_unknown means staying. From Архив, Up
    // leads to the note and End to the last row; the menu opens by the Menu key or by Shift+F10.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key move;
        const char *row;
        QStringList items;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, Qt::Key_unknown, "Архив",
         {QStringLiteral("Переименовать…"), QStringLiteral("Удалить папку")}},
        {Qt::Key_F10, Qt::ShiftModifier, Qt::Key_Up, "Активная",
         {QStringLiteral("Переместить в"), QStringLiteral("Показать в файловом менеджере"),
          QStringLiteral("Дублировать"), QStringLiteral("Удалить")}},
        {Qt::Key_Menu, Qt::NoModifier, Qt::Key_End, "План",
         {QStringLiteral("Переместить в"), QStringLiteral("Показать в файловом менеджере"),
          QStringLiteral("Дублировать"), QStringLiteral("Удалить")}},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.row);
        if (step.move != Qt::Key_unknown)
            QTest::keyClick(list, step.move);
        ASSERT_EQ(list->currentIndex().data().toString(), QString::fromUtf8(step.row));
        QTest::keyClick(list, step.key, step.modifiers);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(ViewTestSupport::actionTexts(*menu), step.items);
        // The menu's global position is turned back into list coordinates: with the keyboard it
        // must follow the current row and not the mouse.
        EXPECT_TRUE(list->visualRect(list->currentIndex()).contains(list->viewport()->mapFromGlobal(menu->pos())))
            << "the menu stands at the row";
        // Closed so that the next key reaches the list and the next popup found is a new one.
        menu->close();
    }

    // The folder's items from the keyboard change the disk.
    QTest::keyClick(list, Qt::Key_Up);
    // One step up from План, the last row, where the cases ended.
    ASSERT_EQ(list->currentIndex().data().toString(), QStringLiteral("Архив"));
    QTest::keyClick(list, Qt::Key_Menu);
    ViewTestSupport::choose(qobject_cast<QMenu *>(QApplication::activePopupWidget()),
                            {QStringLiteral("Переименовать…")});
    auto *rename = sidebar->findChild<FolderNameDialog *>(QStringLiteral("renameFolderDialog"));
    ASSERT_TRUE(rename->isVisible());
    // The folder found below is called exactly Старое, so the typed name has to replace the old
    // one in the field and not be added to it.
    UiTestSupport::typeText(rename->nameField(), QStringLiteral("Старое"));
    QTest::keyClick(rename->nameField(), Qt::Key_Return);
    EXPECT_EQ(FileFixtures::readFile(notesFolder() + QStringLiteral("/Старое/План.txt")), "План");
}

// While a file's tab is active no row is highlighted, and the arrows still
// walk the rows the list shows.
TEST_F(SidebarViewTest, WithAFilesTabActiveTheArrowsWalkTheRowsAndTheMenuKeyOpensTheirMenus)
{
    writeNote(QStringLiteral("Заметка.txt"), "Заметка", 10);
    const QString file = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/журнал.log"), "x");
    start();
    sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sidebar.get()));
    state->openFile(file);
    rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log] *"), QStringLiteral("# Заметки"),
                QStringLiteral("  Заметка")});
    const QUuid active = *state->activeTabID();

    list->setFocus(Qt::TabFocusReason);
    // With no note highlighted, the keyboard starts at the first row, a header.
    ASSERT_EQ(list->currentIndex().data().toString(), QStringLiteral("Открытые файлы"));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().data().toString(), QStringLiteral("журнал.log"));
    QTest::keyClick(list, Qt::Key_Menu);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ViewTestSupport::actionTexts(*menu), QStringList {QStringLiteral("Закрыть")});
    menu->close();
    // The step leads off the active file's row, and its tab has to stay active all the same.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("Заметки"));
    EXPECT_EQ(state->activeTabID(), active);
    EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST_F(SidebarViewTest, ADeleteTheTrashRefusesKeepsTheNoteItsTabAndTextWithANotice)
{
    writeNote(QStringLiteral("Важная.txt"), "Важная", 10);
    writeNote(QStringLiteral("Работа/Отчёт.txt"), "Отчёт", 20);
    // A file where the user's data folder should be: no Trash can be made.
    const QString dataHome = TestEnvironment::home() + QStringLiteral("/.local/share");
    // The folder has to go first, since a file can't be created under the name of an existing
    // folder.
    ASSERT_TRUE(QDir(dataHome).removeRecursively());
    FileFixtures::writeFile(dataHome, "not a folder");
    start();
    TestEditor editor(*state);
    // Typed but not saved, so the note has text that exists nowhere on disk.
    editor.type(QStringLiteral("Важная\nнесохранённый текст"));
    // Kept in a variable because the same rows have to stand after both refused deletions.
    const QStringList before = {QStringLiteral("# Заметки"), QStringLiteral("  Важная *"), QStringLiteral("# Работа"),
                                QStringLiteral("  Отчёт")};
    rowsBecome(before);

    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("Важная"))),
                            {QStringLiteral("Удалить")});
    // The notice is optional, so it is asserted before it is read.
    ASSERT_TRUE(state->notice());
    // Only the beginning is compared; what follows the colon is the reason, which may differ
    // between systems.
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось удалить «Важная»: ")))
        << state->notice()->toStdString();
    EXPECT_EQ(AppTestSupport::tabTitles(*state), QStringList {QStringLiteral("Важная")});
    // Still dirty: the failed deletion has neither saved nor dropped the typed text.
    EXPECT_TRUE(state->isDirty());
    EXPECT_EQ(editor.text(), QStringLiteral("Важная\nнесохранённый текст"));
    EXPECT_TRUE(QFile::exists(notesFolder() + QStringLiteral("/Важная.txt")));

    // The same for a folder: the note inside must still be there after the refusal.
    ViewTestSupport::choose(ViewTestSupport::openContextMenu(list, centreOf(QStringLiteral("Работа"))),
                            {QStringLiteral("Удалить папку")});
    EXPECT_TRUE(state->notice()->startsWith(QStringLiteral("Не удалось удалить папку «Работа»: ")))
        << state->notice()->toStdString();
    EXPECT_TRUE(QFile::exists(notesFolder() + QStringLiteral("/Работа/Отчёт.txt")));
    // rowsBecome would accept the rows at once, so a delayed refresh gets time to spoil them
    // first.
    TestEnvironment::spin(50);
    rowsBecome(before);
}

TEST_F(SidebarViewTest, RendersFoldersAndASearchInLightAndDark)
{
    writeNote(QStringLiteral("Покупки.txt"), "Покупки\nмолоко, хлеб, сыр", 30);
    // An empty file here and one with nothing but a title below bring both texts for a missing
    // preview into the picture.
    writeNote(QStringLiteral("Пустая.txt"), "", 40);
    writeNote(QStringLiteral("Проекты/План.txt"), "План\nна неделю", 20);
    writeNote(QStringLiteral("Проекты/Идеи.txt"), "Идеи\n", 50);
    QDir(notesFolder()).mkdir(QStringLiteral("Архив"));
    const QString file = FileFixtures::writeFile(TestEnvironment::scratch() + QStringLiteral("/журнал.log"), "x");
    start();
    state->openFile(file);
    // The first note is the newest, План, which makes it the highlighted row checked below.
    state->openNote(state->store().notes().first().id);
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        const QString name = AppearanceModes::rawValue(mode);
        SCOPED_TRACE(name.toStdString());
        state->setAppearanceMode(mode);
        // Ends the search that the previous pass of the loop left in the field.
        search(QString());
        // Nine rows: the open files header and its file, the top header with two notes, the empty
        // Архив, and Проекты with two notes.
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return model->rowCount() == 9; }));
        TestEnvironment::spin(20);
        const QImage folders = Screenshots::save(*sidebar, u"sidebar-folders-" + name);
        // A point in the middle, 5 pixels above the bottom edge and below the rows, so it shows
        // the background. Lightness runs from 0 to 255.
        const QColor blank = folders.pixelColor(folders.width() / 2, folders.height() - 5);
        if (mode == AppearanceMode::dark)
            EXPECT_LT(blank.lightness(), 80);
        else
            EXPECT_GT(blank.lightness(), 200);
        // Moved from list to sidebar coordinates to match the image. The pixel is taken 10 in from
        // the row's left edge and must be exactly the palette's highlight.
        const QRect selected = list->visualRect(indexOf(QStringLiteral("План"))).translated(list->pos());
        EXPECT_EQ(folders.pixelColor(selected.left() + 10, selected.center().y()),
                  sidebar->palette().color(QPalette::Highlight))
            << "the active note is highlighted";

        search(QStringLiteral("пла"));
        // The active note keeps its highlight among the results, and the open file stays listed
        // above them during a search.
        rowsBecome({QStringLiteral("# Открытые файлы"), QStringLiteral("  [журнал.log]"), QStringLiteral("# Заметки"),
                    QStringLiteral("  План *")});
        Screenshots::save(*sidebar, u"sidebar-search-" + name);
    }
}

} // namespace
