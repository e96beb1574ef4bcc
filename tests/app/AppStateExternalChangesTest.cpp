#include "AppTestSupport.h"

#include "store/AtomicWriter.h"
#include "support/FileFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace AppTestSupport;
using FileFixtures::readFile;
using FileFixtures::writeFile;

namespace {

void replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QFile file(temporary);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

TEST(AppStateExternalChanges, AnOutsideSaveReloadsACleanFileAndWarnsADirtyOne)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.autosaveDelay = std::chrono::seconds(30); // the edit below stays unwritten
    const auto state = makeState(thresholds);
    const QString path = TestEnvironment::scratch() + QStringLiteral("/watched.txt");
    replaceFile(path, "first");
    state->openFile(path);
    TestEnvironment::spin(200); // past the window of the state's own writes

    replaceFile(path, "second");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->currentText() == u"second"; }));
    EXPECT_FALSE(state->notice());

    TestTextView view(QStringLiteral("mine"));
    state->findModel().setTextView(&view);
    state->editorTextDidChange();
    replaceFile(path, "third");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    EXPECT_EQ(state->notice(), QStringLiteral("Файл изменён снаружи — ваша версия будет сохранена поверх"));
}

TEST(AppStateExternalChanges, TheActiveNoteDeletedOutsideClosesItsTab)
{
    writeNote(QStringLiteral("Stays.txt"), "Stays", 50);
    const QString doomed = writeNote(QStringLiteral("Goes.txt"), "Goes", 10);
    const auto state = makeState();
    state->openNote(state->store().notes().last().id);
    state->activateTab(state->tabs().first()->id());
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Goes"));

    QFile::remove(doomed);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->tabs().size() == 1; }));
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Stays"));
    EXPECT_EQ(state->notice(), QStringLiteral("Файл заметки удалён снаружи"));
}


// The autosave waits long enough for the store's rescan to come first.
AppState::Thresholds slowAutosave()
{
    AppState::Thresholds t = smallThresholds();
    t.autosaveDelay = std::chrono::milliseconds(1500);
    t.noticeLifetime = std::chrono::seconds(30);
    return t;
}

// The notes in the notes folder whose names begin with `prefix`.
QStringList notesStartingWith(const QString &prefix)
{
    return QDir(notesFolder()).entryList({prefix + u'*'}, QDir::Files, QDir::Name);
}

TEST(AppStateExternalChanges, ACleanNoteRewrittenOutsideIsReloadedSilently)
{
    const QString path = writeNote(QStringLiteral("Clean.txt"), "Clean", 100);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    writeFile(path, "Clean, and changed elsewhere");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"Clean, and changed elsewhere"; }));
    EXPECT_FALSE(state->notice());
    EXPECT_FALSE(state->isDirty());
}

TEST(AppStateExternalChanges, UnsavedTextOfANoteChangedOutsideIsSetAsideAsAConflictCopy)
{
    const QString path = writeNote(QStringLiteral("Dirty.txt"), "Dirty", 100);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    editor.type(QStringLiteral("Dirty, my version"));
    writeFile(path, "Dirty, their version");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"Dirty, their version"; }));

    const QStringList copies = notesStartingWith(QStringLiteral("Dirty (conflict "));
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QFileInfo(copies[0]).completeBaseName();
    const QDateTime stamp = QDateTime::fromString(copy.mid(16, 16), QStringLiteral("yyyy-MM-dd HH-mm"));
    EXPECT_TRUE(copy.endsWith(u')') && stamp.isValid()) << copy.toStdString();
    EXPECT_LE(std::abs(stamp.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Dirty, my version");
    EXPECT_EQ(state->notice(), QStringLiteral("Заметка изменена снаружи — ваша версия сохранена как «%1»").arg(copy));
    EXPECT_FALSE(state->isDirty());
    EXPECT_FALSE(state->activeTab()->isDirty());

    // The autosave that was pending for the user's text does not run.
    TestEnvironment::spin(1700);
    EXPECT_EQ(readFile(path), "Dirty, their version");
}

TEST(AppStateExternalChanges, WhenNoConflictCopyCanBeWrittenTheUnsavedTextStays)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> change;
        QString notice;
    };
    const Case cases[] = {
        {"rewritten", [](const QString &path) { writeFile(path, "their words"); },
         QStringLiteral("Файл изменён снаружи — ваша версия будет сохранена поверх")},
        {"deleted", [](const QString &path) { QFile::remove(path); },
         QStringLiteral("Файл заметки удалён снаружи — вашу версию сохранить не удалось, она осталась в редакторе")},
    };
    // Every write of a conflict copy fails at its last step.
    const auto previousRename = AtomicWriter::testing::setRenameFunction([](const char *from, const char *to) {
        if (std::strstr(to, " (conflict ")) {
            errno = ENOSPC;
            return -1;
        }
        return ::rename(from, to);
    });
    const auto restoreRename = qScopeGuard([&] { AtomicWriter::testing::setRenameFunction(previousRename); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeNote(QStringLiteral("Mine.txt"), "n", 100);
        const auto state = makeState(slowAutosave());
        TestEditor editor(*state);
        const qint64 generation = state->loadGeneration();
        const QUuid tabID = state->activeTab()->id();
        editor.type(QStringLiteral("my words"));
        c.change(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));

        EXPECT_EQ(state->notice(), c.notice);
        EXPECT_EQ(state->loadGeneration(), generation);
        EXPECT_EQ(state->activeTabID(), tabID);
        EXPECT_EQ(editor.text(), QStringLiteral("my words"));
        EXPECT_TRUE(state->isDirty());
        EXPECT_TRUE(state->activeTab()->isDirty());
        QFile::remove(path);
    }
}

TEST(AppStateExternalChanges, UnsavedTextOfTheActiveNoteDeletedOutsideIsKeptAsACopy)
{
    const QString doomed = writeNote(QStringLiteral("Doomed.txt"), "Doomed", 10);
    const auto state = makeState(slowAutosave());
    TestEditor editor(*state);
    ASSERT_EQ(state->activeTab()->title(), QStringLiteral("Doomed"));
    editor.type(QStringLiteral("Doomed, but typed on"));
    QFile::remove(doomed);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->activeTab()->title() != u"Doomed"; }));

    const QStringList copies = notesStartingWith(QStringLiteral("Doomed (conflict "));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(notesFolder() + u'/' + copies[0]), "Doomed, but typed on");
    EXPECT_EQ(state->notice(), QStringLiteral("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                                   .arg(QFileInfo(copies[0]).completeBaseName()));
    EXPECT_FALSE(tabTitles(*state).contains(QStringLiteral("Doomed")));
    EXPECT_FALSE(state->isDirty());
}

TEST(AppStateExternalChanges, ATabOfAnotherNoteDeletedOutsideGoesWithoutANotice)
{
    const QString other = writeNote(QStringLiteral("Other.txt"), "Other", 50);
    writeNote(QStringLiteral("Active.txt"), "Active", 10);
    const auto state = makeState(slowAutosave());
    state->openNote(state->store().notes().last().id);
    state->activateTab(state->tabs().first()->id());
    ASSERT_EQ(tabTitles(*state), (QStringList {QStringLiteral("Active"), QStringLiteral("Other")}));
    QFile::remove(other);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->tabs().size() == 1; }));
    EXPECT_EQ(state->activeTab()->title(), QStringLiteral("Active"));
    EXPECT_FALSE(state->notice());
}

TEST(AppStateExternalChanges, TheOpenFileChangedOutsideIsReloadedWhenClean)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> change;
        QByteArray after;
    };
    const Case cases[] = {
        {"replaced atomically", [](const QString &path) { replaceFile(path, "replaced"); }, "replaced"},
        {"appended in place",
         [](const QString &path) {
             QFile file(path);
             file.open(QIODevice::Append);
             file.write(" and more");
         },
         "first and more"},
        {"rewritten in place", [](const QString &path) { writeFile(path, "rewritten"); }, "rewritten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/watched.txt"), "first");
        const auto state = makeState(slowAutosave());
        TestEditor editor(*state);
        state->openFile(path);
        TestEnvironment::spin(200);
        c.change(path);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == QString::fromUtf8(c.after); }));
        EXPECT_FALSE(state->notice());
    }
}

TEST(AppStateExternalChanges, TheOpenFileDeletedOutsideKeepsItsTextAndIsWrittenAgain)
{
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/gone.txt"), "kept");
    const auto state = makeState(smallThresholds());
    TestEditor editor(*state);
    state->openFile(path);
    TestEnvironment::spin(200);
    QFile::remove(path);
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return state->notice().has_value(); }));
    EXPECT_EQ(state->notice(), QStringLiteral("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
    EXPECT_TRUE(state->isDirty());
    EXPECT_TRUE(state->activeTab()->isDirty());
    EXPECT_EQ(editor.text(), QStringLiteral("kept"));
    EXPECT_FALSE(QFileInfo::exists(path));

    editor.type(QStringLiteral("kept, and more"));
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return readFile(path) == "kept, and more"; }));
}

TEST(AppStateExternalChanges, ChangesRightAfterTheProgramsOwnWriteAreIgnored)
{
    AppState::Thresholds thresholds = smallThresholds();
    thresholds.ownWriteWindow = std::chrono::milliseconds(600);
    const QString path = writeFile(TestEnvironment::scratch() + QStringLiteral("/own.txt"), "loaded");
    const auto state = makeState(thresholds);
    TestEditor editor(*state);
    state->openFile(path);
    editor.type(QStringLiteral("mine"));
    state->flushCore(false);
    const qint64 generation = state->loadGeneration();
    replaceFile(path, "too soon");
    TestEnvironment::spin(300);
    EXPECT_EQ(state->loadGeneration(), generation);
    EXPECT_EQ(editor.text(), QStringLiteral("mine"));

    TestEnvironment::spin(400);
    replaceFile(path, "later");
    ASSERT_TRUE(TestEnvironment::waitUntil([&] { return editor.text() == u"later"; }));
}

} // namespace
