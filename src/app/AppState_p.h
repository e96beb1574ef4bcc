#pragma once

// The machinery behind AppState: only the AppState*.cpp files include this.

#include "AppState.h"
#include "LineStatistics.h"
#include "NotifyingAssign.h"
#include "TextStatistics.h"

#include "platform/DesktopColorScheme.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <memory>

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
    QTimer m_noticeTask;

    // Set while the state itself changes the notes folder: the store's report
    // of the old folder's notes as removed is the state's own doing.
    bool m_changingFolder = false;
    bool m_panelOpen = false;
};
