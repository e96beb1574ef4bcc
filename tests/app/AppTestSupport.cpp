/*
 * Gives the app tests their notes folder, the titles of the open tabs, and states with byte limits
 * and delays small enough to reach within a test. A test that needs other values changes a copy
 * from smallThresholds and passes it to makeState.
 */
#include "AppTestSupport.h"

#include <QDir>

namespace AppTestSupport {

QString notesFolder()
{
    const QString folder = NoteFiles::notesFolder();
    QDir().mkpath(folder);
    return folder;
}

AppState::Thresholds smallThresholds()
{
    AppState::Thresholds t;
    t.backgroundBytes = 64;
    t.readOnlyBytes = 128;
    // Tests that wait for an autosave to have passed must spin for longer than this.
    t.autosaveDelay = std::chrono::milliseconds(80);
    t.statsDelay = std::chrono::milliseconds(30);
    t.noticeLifetime = std::chrono::milliseconds(400);
    t.fileCheckDelay = std::chrono::milliseconds(40);
    t.ownWriteWindow = std::chrono::milliseconds(150);
    t.store.sync = std::chrono::milliseconds(40);
    return t;
}

std::unique_ptr<AppState> makeState(const AppState::Thresholds &thresholds)
{
    return std::make_unique<AppState>(thresholds);
}

QStringList tabTitles(const AppState &state)
{
    QStringList titles;
    for (const EditorTab *tab : state.tabs())
        titles.append(tab->title());
    return titles;
}

} // namespace AppTestSupport
