/*
 * Supplies the app tests with note files, states with small limits and short delays, and a list of
 * tab titles; notes go straight to disk under the test home, so a test that wants them present
 * from the start writes them before makeState.
 */
#include "AppTestSupport.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace AppTestSupport {

QString notesFolder()
{
    const QString folder = TestEnvironment::home() + QStringLiteral("/Documents/Notes");
    QDir().mkpath(folder);
    return folder;
}

QString writeNote(const QString &name, const QByteArray &bytes, int ageSeconds)
{
    const QString path = notesFolder() + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.flush();
    // Set after the flush and before the close: setFileTime needs an open file, and bytes written
    // later would move the time forward again.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    file.close();
    return path;
}

AppState::Thresholds smallThresholds()
{
    AppState::Thresholds t;
    t.backgroundBytes = 64;
    t.readOnlyBytes = 128;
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
