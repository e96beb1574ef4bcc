#pragma once

#include "store/NoteStore.h"

#include "support/FileFixtures.h"
#include "support/NoteFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// What the tests of the store's operations share: the default notes folder
// of the test's home, short delays, the reports and the system log.
namespace NotesFolderFixture {

using namespace std::chrono_literals;

using NoteFiles::notesFolder;
using NoteFiles::writeNote;

inline QString trashed(const QString &name)
{
    return TestEnvironment::home() + QStringLiteral("/.local/share/Trash/files/") + name;
}

// A file where the user's data folder should be: no Trash can be set up.
inline void makeTrashUnusable()
{
    const QString dataHome = TestEnvironment::home() + QStringLiteral("/.local/share");
    QDir(dataHome).removeRecursively();
    FileFixtures::writeFile(dataHome, "a file where the folder should be");
}

inline QString fileName(const std::optional<Note> &note)
{
    return note ? QFileInfo(note->url).fileName() : QStringLiteral("<no note>");
}

inline std::optional<Note> noteNamed(const NoteStore &store, const QString &relativePath)
{
    const QString url = notesFolder() + u'/' + relativePath;
    for (const Note &note : store.notes()) {
        if (note.url == url)
            return note;
    }
    return std::nullopt;
}

inline NoteStore::Delays shortDelays()
{
    NoteStore::Delays delays;
    delays.rename = 300ms;
    delays.search = 50ms;
    return delays;
}

struct Reports
{
    QList<QUuid> changed;
    QList<QUuid> removed;
    int calls = 0;

    explicit Reports(NoteStore &store)
    {
        store.onExternalChanges = [this](const QList<QUuid> &c, const QList<QUuid> &r) {
            changed += c;
            removed += r;
            ++calls;
        };
    }
};

// What the program writes to the system log while it lives (the log line
// also goes to standard error).
class LogCapture
{
public:
    LogCapture() { testing::internal::CaptureStderr(); }
    ~LogCapture()
    {
        if (!m_taken)
            testing::internal::GetCapturedStderr();
    }

    QStringList lines(const QString &prefix)
    {
        m_taken = true;
        const QStringList all = QString::fromStdString(testing::internal::GetCapturedStderr()).split(u'\n');
        QStringList matching;
        for (const QString &line : all) {
            if (line.startsWith(prefix))
                matching.append(line);
        }
        return matching;
    }

private:
    bool m_taken = false;
};

} // namespace NotesFolderFixture
