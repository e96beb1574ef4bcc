#pragma once

#include "AppearanceMode.h"
#include "EditorSettings.h"
#include "FindModel.h"
#include "PaletteModel.h"
#include "SessionData.h"
#include "TextStatistics.h"

#include "store/EditorTab.h"
#include "store/Language.h"
#include "store/Note.h"
#include "store/NoteStore.h"
#include "store/TextFileReader.h"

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
struct FileIdentity;
namespace DocumentReader {
struct Loaded;
}

// The one application state: the notes store, the tool models, the open tabs
// and the active document. Bound to the main thread. Its observable
// properties notify only when a new value differs from the stored one,
// except `tabs` and `stats`, which notify on every assignment.
//
// While a document is open its live text lives in the editor's text view,
// reached only through the find model's weak reference; without a view the
// state's own `currentText` is the live text.
class AppState : public QObject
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
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentTextChanged)
    Q_PROPERTY(QString encodingName READ encodingName NOTIFY encodingNameChanged)
    Q_PROPERTY(QString lineEndings READ lineEndings NOTIFY lineEndingsChanged)
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY isReadOnlyChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY isDirtyChanged)
    Q_PROPERTY(bool showInvisibles READ showInvisibles WRITE setShowInvisibles NOTIFY showInvisiblesChanged)
    Q_PROPERTY(TextStats stats READ stats NOTIFY statsChanged)
    Q_PROPERTY(qint64 cursorLine READ cursorLine WRITE setCursorLine NOTIFY cursorLineChanged)
    Q_PROPERTY(qint64 cursorColumn READ cursorColumn WRITE setCursorColumn NOTIFY cursorColumnChanged)
    Q_PROPERTY(qint64 loadGeneration READ loadGeneration NOTIFY loadGenerationChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)

public:
    using TextStats = ::TextStats;
    using AppearanceMode = ::AppearanceMode;

    // The sizes and delays that switch behaviour; tests construct smaller ones.
    struct Thresholds
    {
        qint64 backgroundBytes = 524'288;     // loads and autosave writes of this size or more leave the main thread
        qint64 readOnlyBytes = 20'971'520;    // a larger document is read-only
        qint64 openBytes = 67'108'864;        // a larger file is not opened: showing it would freeze the window
        std::chrono::milliseconds autosaveDelay {800};
        std::chrono::milliseconds statsDelay {300};
        // After edits, the lines they touched are counted again on the main
        // thread up to this many units; more, and the whole text is counted
        // on a worker.
        qsizetype statsRecountUnits = 262'144;
        std::chrono::milliseconds noticeLifetime {8000};
        std::chrono::milliseconds fileCheckDelay {400};
        std::chrono::milliseconds ownWriteWindow {1500};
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

    // What the Save As dialog starts with: the folder it shows, the proposed
    // file name, and the extension whose format it preselects.
    struct SavePanelRequest
    {
        QString directory;
        QString fileName;
        QString selectedExt;
    };
    // The chosen absolute path; none when cancelled. Like the open panel it
    // runs a nested event loop.
    using SavePanel = std::function<std::optional<QString>(const SavePanelRequest &)>;

    explicit AppState(QObject *parent = nullptr);
    explicit AppState(const Thresholds &thresholds, QObject *parent = nullptr);
    ~AppState() override;

    // Why the active document is read-only.
    enum class ReadOnlyReason {
        none,
        large,          // above the read-only size
        unreadable,     // its file is there but could not be read
        tooLargeToOpen, // above the size that is opened at all: nothing was read
    };

    // The state of the process: the latest one made, while it lives.
    static AppState *shared();

    NoteStore &store() { return *m_store; }
    FindModel &findModel() { return *m_findModel; }
    PaletteModel &palette() { return *m_palette; }
    EditorSettings &settings() { return *m_settings; }

    void setOpenPanel(OpenPanel panel);
    void setSavePanel(SavePanel panel);

    AppearanceMode appearanceMode() const { return m_appearanceMode; }
    bool showLineNumbers() const { return m_showLineNumbers; }
    bool showMinimap() const { return m_showMinimap; }
    QList<float> minimapSamples() const { return m_minimapSamples; }
    double viewportStart() const { return m_viewportStart; }
    double viewportFraction() const { return m_viewportFraction; }
    bool goToLineVisible() const { return m_goToLineVisible; }
    Language syntaxLanguage() const { return m_syntaxLanguage; }
    QList<EditorTab *> tabs() const { return m_tabs; }
    std::optional<QUuid> activeTabID() const { return m_activeTabID; }
    // The text last loaded or written. Once the editor has said that its
    // document holds a loaded text, the state keeps no copy beside it (for a
    // large file as much memory again) and reads it from the editor.
    QString currentText() const;
    QString encodingName() const { return m_encodingName; }
    QString lineEndings() const { return m_lineEndings; }
    bool isReadOnly() const { return m_readOnlyReason != ReadOnlyReason::none; }
    ReadOnlyReason readOnlyReason() const { return m_readOnlyReason; }
    bool isDirty() const { return m_isDirty; }
    bool showInvisibles() const { return m_showInvisibles; }
    TextStats stats() const { return m_stats; }
    qint64 cursorLine() const { return m_cursorLine; }
    qint64 cursorColumn() const { return m_cursorColumn; }
    qint64 loadGeneration() const { return m_loadGeneration; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> notice() const { return m_notice; }

    // Each persisted toggle writes its key on every assignment.
    void setAppearanceMode(AppearanceMode mode);
    void setShowLineNumbers(bool show);
    void setShowMinimap(bool show);
    void setMinimapSamples(const QList<float> &samples);
    void setViewportStart(double start);
    void setViewportFraction(double fraction);
    void setGoToLineVisible(bool visible);
    void setSyntaxLanguage(Language language);
    void setShowInvisibles(bool show);
    void setCursorLine(qint64 line);
    void setCursorColumn(qint64 column);

    // The first tab with the active id; none when there is no such tab.
    EditorTab *activeTab() const;
    // The active tab's note; none for a file tab or no tab.
    std::optional<QUuid> selectedNoteID() const;
    // The file tabs, in tab order.
    QList<EditorTab *> fileTabs() const;
    // The text view's current text when one is attached, else `currentText`.
    QString liveText() const;
    // Said by the editor once its document holds the text of the new load
    // generation, and with false before it goes, so that the state takes
    // its copy back.
    void setTextHeldByEditor(bool held);
    // Applies `appearanceMode` to the application's palette.
    void applyAppearance();

    // Tabs and session.
    void openNote(const QUuid &noteID);
    void openFile(const QString &url);
    void openFilePanel();
    void newTab();
    void activateTab(const QUuid &tabID);
    void cycleTab(int step);
    void closeTab(const QUuid &tabID);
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
    void persistSession();

    // Save As: writes the active document where the user chooses, and the
    // tab follows the new file from then on.
    void saveAsPanel();

    // Loading.
    void loadCurrent();

    // Writing.
    void editorTextDidChange();
    // What an edit of the editor changed, just before its
    // editorTextDidChange(): `edited` is the changed range in the new text,
    // `delta` the new length less the old. The statistics then count only
    // the lines it touched; an edit reported only by editorTextDidChange()
    // has the whole text counted again.
    void editorTextEdited(TextRange edited, qsizetype delta);
    // Writes the active document when it is dirty; `background` lets a large
    // text go to the chain of background writes. A synchronous flush first
    // lets the document's background writes land. False only when a write
    // failed and the user's text is on screen alone; the first such failure
    // of a document is told in a notice, until a write of it succeeds.
    bool flushCore(bool background);
    // "LF" or "CRLF"; the document is written with them by the next flush.
    // Nothing happens while the document loads or is read-only.
    void setLineEndings(const QString &value);
    // What the application does when it ends, which it cannot refuse: writes
    // the active document, renames its note after its title and stores the
    // session. A text that cannot be written where it belongs is kept as a
    // conflict copy in the notes root, else in the program's data folder.
    void terminate();

    // Statistics, notices and editor services.
    void scheduleStats(bool immediate);
    void showNotice(const QString &text);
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
    void currentTextChanged();
    void encodingNameChanged();
    void lineEndingsChanged();
    void isReadOnlyChanged();
    void isDirtyChanged();
    void showInvisiblesChanged();
    void statsChanged();
    void cursorLineChanged();
    void cursorColumnChanged();
    void loadGenerationChanged();
    void isLoadingChanged();
    void noticeChanged();

private:
    template<typename T>
    void assign(T &field, const T &value, void (AppState::*changed)());

    void readViewSettings();
    void restoreSession();
    void ensureTab();
    EditorTab *makeTab(const TabSource &source, const QString &title);
    void setTabs(const QList<EditorTab *> &tabs);
    void appendTab(EditorTab *tab);
    void removeTabAt(qsizetype position);
    void activateAfterRemoval(qsizetype position, bool removedWasActive);
    qsizetype positionOf(const QUuid &tabID) const;
    qsizetype positionOf(const TabSource &source) const;
    void setActiveTabID(const std::optional<QUuid> &id);
    bool isEmptyNote(bool wasActive, const Note &note) const;
    bool flushBeforeLeaving();
    bool flushBeforeFolderChange(const QString &folder);
    void adoptSavedFile(const QString &path, EditorTab *tab, const FileIdentity &written);

    void apply(const TextFileReader::Result &result);
    void applyLoaded(const DocumentReader::Loaded &loaded, const QString &path);
    void startBackgroundLoad(const QString &path);
    bool isTooLargeToOpen(qint64 size) const;
    // Says so in a notice and the log; the caller reads nothing.
    void refuseTooLargeToOpen(const QString &path);
    void watchActiveFile(const QString &path);
    void scheduleExternalFileCheck();
    void externalFileCheck();
    void handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed);
    void closeRemovedActiveNote(const QUuid &noteID);
    void reloadChangedActiveNote(const QUuid &noteID);

    void scheduleSave();
    void tellFailedWrite(const TabSource &source, const QString &failure);
    void enqueueWrite(const QString &text, const QString &path, bool crlf);
    void backgroundWriteFinished(const QUuid &tabID, const TabSource &source, qint64 generation, const QString &text,
                                 bool crlf, const std::optional<QString> &failure, const QDateTime &completedAt,
                                 const FileIdentity &written);
    bool takeOutsideChange(EditorTab &tab, bool background);
    void acknowledgeOutsideVersion(const QString &path);
    bool setAsideUnsavedText(const Note &note);
    bool keepTextOfRemovedNote(EditorTab &tab, const QString &text);
    void keepUnsavedTextAtTheEnd();
    void tellTextKeptAtTheEnd();
    void recordWrite(const QUuid &tabID, const TabSource &source, bool stillShown, const QString &text, bool crlf,
                     const QDateTime &writtenAt);
    std::optional<QString> documentPath(const EditorTab &tab) const;
    void rememberActiveNote();
    void sniffIfPlain(const QString &text);

    void startStatsPass();
    void startFullStatsPass(const QString &text);
    void cancelStats();
    void publishStats(const TextStatistics::Result &result);

    void setCurrentText(const QString &text);
    void setEncodingName(const QString &name);
    void assignLineEndings(const QString &endings);
    // Notifies `isReadOnlyChanged` when the reason changes.
    void setReadOnly(ReadOnlyReason reason);
    void setDirty(bool dirty);
    void setStats(const TextStats &stats);
    void setLoading(bool loading);
    void setNotice(const std::optional<QString> &notice);
    void incrementLoadGeneration();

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
    QString m_currentText;
    QString m_encodingName = QStringLiteral("UTF-8");
    QString m_lineEndings = QStringLiteral("LF");
    ReadOnlyReason m_readOnlyReason = ReadOnlyReason::none;
    bool m_isDirty = false;
    bool m_showInvisibles = false;
    TextStats m_stats;
    qint64 m_cursorLine = 1;
    qint64 m_cursorColumn = 1;
    qint64 m_loadGeneration = 0;
    bool m_isLoading = false;
    std::optional<QString> m_notice;

    // The timers, background work, watchers and guards behind the state;
    // declared last, so they go before the models they act on.
    std::unique_ptr<AppStatePrivate> d;
};

template<typename T>
void AppState::assign(T &field, const T &value, void (AppState::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}
