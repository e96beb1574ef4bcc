#pragma once

#include "AppearanceMode.h"
#include "EditorSettings.h"
#include "FindModel.h"
#include "OpenDocument.h"
#include "PaletteModel.h"
#include "SessionData.h"
#include "TextStatistics.h"

#include "store/EditorTab.h"
#include "store/Language.h"
#include "store/Note.h"
#include "store/NoteStore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>

#include <functional>
#include <memory>
#include <optional>

class AppStatePrivate;

// The one application state: the notes store, the tool models, the open
// tabs with their session and the notes folder, the view toggles, notices
// and statistics. The active tab's document lives in `document()`; the
// state's getters of its fields read it. Bound to the main thread. Its
// observable properties notify only when a new value differs from the
// stored one, except `tabs` and `stats`, which notify on every assignment.
class AppState : public QObject, private OpenDocument::Owner
{
    Q_OBJECT
    Q_PROPERTY(AppearanceMode appearanceMode READ appearanceMode WRITE setAppearanceMode NOTIFY appearanceModeChanged)
    Q_PROPERTY(bool showLineNumbers READ showLineNumbers WRITE setShowLineNumbers NOTIFY showLineNumbersChanged)
    Q_PROPERTY(bool showMinimap READ showMinimap WRITE setShowMinimap NOTIFY showMinimapChanged)
    Q_PROPERTY(QList<float> minimapSamples READ minimapSamples WRITE setMinimapSamples NOTIFY minimapSamplesChanged)
    Q_PROPERTY(double viewportStart READ viewportStart WRITE setViewportStart NOTIFY viewportStartChanged)
    Q_PROPERTY(double viewportFraction READ viewportFraction WRITE setViewportFraction NOTIFY viewportFractionChanged)
    Q_PROPERTY(bool goToLineVisible READ goToLineVisible WRITE setGoToLineVisible NOTIFY goToLineVisibleChanged)
    Q_PROPERTY(Language syntaxLanguage READ syntaxLanguage WRITE setSyntaxLanguage NOTIFY syntaxLanguageChanged)
    Q_PROPERTY(QList<EditorTab *> tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(std::optional<QUuid> activeTabID READ activeTabID NOTIFY activeTabIDChanged)
    Q_PROPERTY(bool showInvisibles READ showInvisibles WRITE setShowInvisibles NOTIFY showInvisiblesChanged)
    Q_PROPERTY(TextStats stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(qint64 cursorLine READ cursorLine WRITE setCursorLine NOTIFY cursorLineChanged)
    Q_PROPERTY(qint64 cursorColumn READ cursorColumn WRITE setCursorColumn NOTIFY cursorColumnChanged)
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)

public:
    using TextStats = ::TextStats;
    using AppearanceMode = ::AppearanceMode;

    // The sizes and delays that switch behaviour, the document's among
    // them; tests construct smaller ones.
    struct Thresholds : OpenDocument::Thresholds
    {
        std::chrono::milliseconds statsDelay {300};
        // After edits, the lines they touched are counted again on the main
        // thread up to this many units; more, and the whole text is counted
        // on a worker.
        qsizetype statsRecountUnits = 262'144;
        std::chrono::milliseconds noticeLifetime {8000};
        NoteStore::Delays store;
        FindModel::Limits find;
    };

    // What an open panel is asked to offer. The shell shows the panel; the
    // state only asks for paths, which keeps it free of widgets.
    struct OpenPanelRequest
    {
        bool chooseFiles = true;
        bool chooseFolders = false;
        bool multipleSelection = false;
        QString prompt; // the confirm button's text; empty for the panel's own
    };
    // The chosen absolute paths, in the panel's order; empty when cancelled.
    // A panel runs a nested event loop: timers and watchers fire meanwhile.
    using OpenPanel = std::function<QStringList(const OpenPanelRequest &)>;

    using SavePanelRequest = OpenDocument::SavePanelRequest;
    // The chosen absolute path; none when cancelled. Like the open panel it
    // runs a nested event loop.
    using SavePanel = std::function<std::optional<QString>(const SavePanelRequest &)>;

    explicit AppState(QObject *parent = nullptr);
    explicit AppState(const Thresholds &thresholds, QObject *parent = nullptr);
    ~AppState() override;

    using ReadOnlyReason = OpenDocument::ReadOnlyReason;

    // The state of the process: the latest one made, while it lives. Only
    // the entry points of the process's life (the delegate) reach for it;
    // everything else is handed the state by whoever builds it.
    static AppState *shared();

    NoteStore &store() { return *m_store; }
    FindModel &findModel() { return *m_findModel; }
    PaletteModel &palette() { return *m_palette; }
    EditorSettings &settings() { return *m_settings; }
    OpenDocument &document() { return *m_document; }
    const OpenDocument &document() const { return *m_document; }

    void setOpenPanel(OpenPanel panel);
    void setSavePanel(SavePanel panel);

    AppearanceMode appearanceMode() const { return m_appearanceMode; }
    bool showLineNumbers() const { return m_showLineNumbers; }
    bool showMinimap() const { return m_showMinimap; }
    QList<float> minimapSamples() const { return m_minimapSamples; }
    double viewportStart() const { return m_viewportStart; }
    double viewportFraction() const { return m_viewportFraction; }
    bool goToLineVisible() const { return m_goToLineVisible; }
    Language syntaxLanguage() const override { return m_syntaxLanguage; }
    QList<EditorTab *> tabs() const override { return m_tabs; }
    std::optional<QUuid> activeTabID() const override { return m_activeTabID; }
    bool showInvisibles() const { return m_showInvisibles; }
    TextStats stats() const { return m_stats; }
    qint64 cursorLine() const { return m_cursorLine; }
    qint64 cursorColumn() const { return m_cursorColumn; }
    std::optional<QString> notice() const { return m_notice; }

    // The active document's fields, under the names the state's callers
    // know; `document()` holds them.
    QString currentText() const { return m_document->currentText(); }
    QString encodingName() const { return m_document->encodingName(); }
    QString lineEndings() const { return m_document->lineEndings(); }
    bool isReadOnly() const { return m_document->isReadOnly(); }
    ReadOnlyReason readOnlyReason() const { return m_document->readOnlyReason(); }
    bool isDirty() const { return m_document->isDirty(); }
    qint64 loadGeneration() const { return m_document->loadGeneration(); }
    bool isLoading() const { return m_document->isLoading(); }
    QString liveText() const { return m_document->liveText(); }

    // Each persisted toggle writes its key on every assignment.
    void setAppearanceMode(AppearanceMode mode);
    void setShowLineNumbers(bool show);
    void setShowMinimap(bool show);
    void setMinimapSamples(const QList<float> &samples);
    void setViewportStart(double start);
    void setViewportFraction(double fraction);
    void setGoToLineVisible(bool visible);
    void setSyntaxLanguage(Language language) override;
    void setShowInvisibles(bool show);
    void setCursorLine(qint64 line);
    void setCursorColumn(qint64 column);

    // The first tab with the active id; none when there is no such tab.
    EditorTab *activeTab() const override;
    // The active tab's note; none for a file tab or no tab.
    std::optional<QUuid> selectedNoteID() const;
    // The file tabs, in tab order.
    QList<EditorTab *> fileTabs() const;
    // Applies `appearanceMode` to the application's palette.
    void applyAppearance();

    // Tabs, the session and the notes folder.
    void openNote(const QUuid &noteID);
    void openFile(const QString &url);
    void openFilePanel();
    void newTab();
    void activateTab(const QUuid &tabID);
    void cycleTab(int step);
    void closeTab(const QUuid &tabID) override;
    // The note's file goes to the Trash and its tab closes; when the Trash
    // refuses, the tab and its text stay and a notice names the note.
    void deleteNote(const Note &note);
    // Subfolders of the notes folder. The active note, when it lies in the
    // folder, is written first; when that write fails nothing else happens
    // and the failed save is noticed.
    void renameFolder(const QString &current, const QString &name);
    void deleteFolder(const QString &name);
    void changeNotesFolder();
    // Back to the default notes folder. Stops, with the failed-save notice,
    // when the active document cannot be written first.
    void resetNotesFolder();
    void renameActiveNoteIfNeeded();
    void reopenAfterFolderChange();
    void persistSession() override;

    // The active document's work, done by `document()`.
    void saveAsPanel() { m_document->saveAsPanel(); }
    void loadCurrent() { m_document->loadCurrent(); }
    bool flushCore(bool background) { return m_document->flushCore(background); }
    void setLineEndings(const QString &value) { m_document->setLineEndings(value); }

    // The editor changed the text: the document is dirty, and the
    // statistics and the find matches follow.
    void editorTextDidChange();
    // What an edit of the editor changed, just before its
    // editorTextDidChange(): `edited` is the changed range in the new text,
    // `delta` the new length less the old. The statistics then count only
    // the lines it touched; an edit reported only by editorTextDidChange()
    // has the whole text counted again.
    void editorTextEdited(TextRange edited, qsizetype delta);
    // What the application does when it ends, which it cannot refuse: writes
    // the active document, renames its note after its title and stores the
    // session. A text that cannot be written where it belongs is kept as a
    // conflict copy in the notes root, else in the program's data folder.
    void terminate();

    // Statistics, notices and editor services.
    void scheduleStats(bool immediate) override;
    void showNotice(const QString &text) override;
    void clearNotice();
    void scrollTo(double fraction);
    void goToLine(qint64 line);
    void sniffAfterPaste(const QString &text, const EditorTextView *view);

Q_SIGNALS:
    void appearanceModeChanged();
    void showLineNumbersChanged();
    void showMinimapChanged();
    void minimapSamplesChanged();
    void viewportStartChanged();
    void viewportFractionChanged();
    void goToLineVisibleChanged();
    void syntaxLanguageChanged();
    void tabsChanged();
    void activeTabIDChanged();
    void showInvisiblesChanged();
    void statsChanged();
    void cursorLineChanged();
    void cursorColumnChanged();
    void noticeChanged();

private:
    void readViewSettings();
    void restoreSession();
    void ensureTab();
    EditorTab *makeTab(const TabSource &source, const QString &title);
    void setTabs(const QList<EditorTab *> &tabs);
    void appendTab(EditorTab *tab);
    EditorTab *tabWithID(const QUuid &tabID) const override;
    void removeTabAt(qsizetype position) override;
    void activateAfterRemoval(qsizetype position, bool removedWasActive);
    qsizetype positionOf(const QUuid &tabID) const;
    qsizetype positionOf(const TabSource &source) const;
    void setActiveTabID(const std::optional<QUuid> &id);
    bool isEmptyNote(bool wasActive, const Note &note) const;
    bool flushBeforeFolderChange(const QString &folder);
    void handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed);

    void sniffIfPlain(const QString &text) override;
    void caretToStart() override;
    bool canShowSavePanel() const override;
    std::optional<QString> showSavePanel(const SavePanelRequest &request) override;

    void startStatsPass();
    void startFullStatsPass(const QString &text);
    void cancelStats();
    void clearStats() override;
    void publishStats(const TextStatistics::Result &result);

    void setStats(const TextStats &stats);
    void setNotice(const std::optional<QString> &notice);

    std::unique_ptr<NoteStore> m_store;
    std::unique_ptr<FindModel> m_findModel;
    std::unique_ptr<PaletteModel> m_palette;
    std::unique_ptr<EditorSettings> m_settings;

    // Their defaults come from the table of persisted keys.
    AppearanceMode m_appearanceMode;
    bool m_showLineNumbers;
    bool m_showMinimap;
    QList<float> m_minimapSamples;
    double m_viewportStart = 0;
    double m_viewportFraction = 1;
    bool m_goToLineVisible = false;
    Language m_syntaxLanguage = Language::plain;
    QList<EditorTab *> m_tabs;
    std::optional<QUuid> m_activeTabID;
    bool m_showInvisibles = false;
    TextStats m_stats;
    qint64 m_cursorLine = 1;
    qint64 m_cursorColumn = 1;
    std::optional<QString> m_notice;

    // The active document, and the timers, background work, watchers and
    // guards behind the state; declared last, so they go before the models
    // they act on.
    std::unique_ptr<OpenDocument> m_document;
    std::unique_ptr<AppStatePrivate> d;
};
