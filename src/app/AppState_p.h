#pragma once

// The machinery behind AppState: only the AppState*.cpp files include this.

#include "AppState.h"
#include "TextStatistics.h"
#include "WriteChain.h"

#include "platform/DesktopColorScheme.h"
#include "store/FSWatcher.h"
#include "store/Note.h"
#include "store/TextFileReader.h"

#include <QDate>
#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QTime>
#include <QTimer>

#include <memory>
#include <optional>

class AppStatePrivate
{
public:
    explicit AppStatePrivate(const AppState::Thresholds &thresholds)
        : m_thresholds(thresholds)
    {
    }

    const AppState::Thresholds m_thresholds;
    std::unique_ptr<DesktopColorScheme> m_desktopColorScheme = std::make_unique<DesktopColorScheme>();
    AppState::OpenPanel m_openPanel;
    AppState::SavePanel m_savePanel;

    QTimer m_saveTask;
    QTimer m_statsDelay;
    QFuture<TextStatistics::Result> m_statsTask;
    std::unique_ptr<QFutureWatcher<TextStatistics::Result>> m_statsWatcher;
    std::unique_ptr<QFutureWatcher<TextFileReader::Result>> m_loadTask;
    WriteChain m_writeChain;
    QTimer m_noticeTask;
    std::unique_ptr<FSWatcher> m_activeFileWatcher;
    QTimer m_fileCheckTask;
    QDateTime m_lastFlushAt {QDate(1, 1, 1), QTime(0, 0), Qt::UTC};
    // Why the last synchronous write failed, for the notice when leaving.
    QString m_lastFlushFailure;
    // The active note as the store last listed it: the store has dropped a
    // note by the time it reports its file gone, and its unsaved text still
    // has to go somewhere beside it.
    std::optional<Note> m_activeNote;

    // Set while the state itself changes the notes folder: the store's report
    // of the old folder's notes as removed is the state's own doing.
    bool m_changingFolder = false;
    bool m_panelOpen = false;
};
