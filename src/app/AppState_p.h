#pragma once

// The machinery behind AppState: only the AppState*.cpp files include this.

#include "AppState.h"
#include "DocumentReader.h"
#include "LineStatistics.h"
#include "TextStatistics.h"
#include "WriteChain.h"

#include "platform/DesktopColorScheme.h"
#include "platform/FileIdentity.h"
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
    // A pass over the whole text: the counts of its lines, kept to follow
    // the edits, and the figures they make.
    struct FullCount
    {
        QList<TextStatistics::Line> lines;
        TextStatistics::Result result;
    };
    QFuture<FullCount> m_statsTask;
    std::unique_ptr<QFutureWatcher<FullCount>> m_statsWatcher;
    LineStatistics m_lineStatistics;
    // Whether the edit that editorTextDidChange() now reports was described
    // by editorTextEdited().
    bool m_editReported = false;
    std::unique_ptr<QFutureWatcher<DocumentReader::Loaded>> m_loadTask;
    WriteChain m_writeChain;
    QTimer m_noticeTask;
    std::unique_ptr<FSWatcher> m_activeFileWatcher;
    QTimer m_fileCheckTask;
    QDateTime m_lastFlushAt {QDate(1, 1, 1), QTime(0, 0), Qt::UTC};
    // Why the last synchronous write failed, for the notice when leaving.
    QString m_lastFlushFailure;
    // The document whose failed write the user was last told of; cleared
    // when a write of it succeeds.
    std::optional<TabSource> m_failureToldFor;
    // The active note as the store last listed it: the store has dropped a
    // note by the time it reports its file gone, and its unsaved text still
    // has to go somewhere beside it.
    std::optional<Note> m_activeNote;
    // The version of the active document's file its text is based on: as
    // last read or written by the state, or as the user was told it will be
    // written over. Another version on disk is another program's change.
    std::optional<FileIdentity> m_documentIdentity;
    // The active document's file is there but could not be read: what the
    // view shows is not its text, so nothing is written over it.
    bool m_documentUnread = false;
    // The editor's document holds the current text, and the state does not.
    bool m_textHeldByEditor = false;

    // Set while the state itself changes the notes folder: the store's report
    // of the old folder's notes as removed is the state's own doing.
    bool m_changingFolder = false;
    bool m_panelOpen = false;
};
