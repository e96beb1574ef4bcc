#include "AppTestSupport.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

using namespace AppTestSupport;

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

} // namespace
