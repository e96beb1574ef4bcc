#pragma once

#include "WriteChain.h"

#include "platform/FileIdentity.h"
#include "store/Language.h"
#include "store/Note.h"
#include "store/TabSource.h"
#include "store/TextFileReader.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

class EditorTab;
class FindModel;
class FSWatcher;
class NoteStore;
template<typename T>
class QFutureWatcher;
namespace DocumentReader {
struct Loaded;
}

// The document of the active tab through its whole life: its loading, in
// the foreground or on a worker; its autosave and the chain of background
// writes; the watch for other programs' changes of its file; Save As and
// its line endings. Owned by the application state, which keeps the tabs,
// and bound to the main thread. Its observable properties notify only when
// a new value differs from the stored one.
//
// While it is shown its live text lives in the editor's text view, reached
// only through the find model's weak reference; without a view the
// document's own `currentText` is the live text.
class OpenDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentText READ currentText NOTIFY currentTextChanged)
    Q_PROPERTY(QString encodingName READ encodingName NOTIFY encodingNameChanged)
    Q_PROPERTY(QString lineEndings READ lineEndings NOTIFY lineEndingsChanged)
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY isReadOnlyChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY isDirtyChanged)
    Q_PROPERTY(qint64 loadGeneration READ loadGeneration NOTIFY loadGenerationChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    // The sizes and delays that switch the document's behaviour; tests
    // construct smaller ones.
    struct Thresholds
    {
        qint64 backgroundBytes = 524'288;     // loads and autosave writes of this size or more leave the main thread
        qint64 readOnlyBytes = 20'971'520;    // a larger document is read-only
        qint64 openBytes = 67'108'864;        // a larger file is not opened: showing it would freeze the window
        std::chrono::milliseconds autosaveDelay {800};
        std::chrono::milliseconds fileCheckDelay {400};
        std::chrono::milliseconds ownWriteWindow {1500};
    };

    // Why the document is read-only.
    enum class ReadOnlyReason {
        none,
        large,          // above the read-only size
        unreadable,     // its file is there but could not be read
        tooLargeToOpen, // above the size that is opened at all: nothing was read
    };

    // What the Save As dialog starts with: the folder it shows, the proposed
    // file name, and the extension whose format it preselects.
    struct SavePanelRequest
    {
        QString directory;
        QString fileName;
        QString selectedExt;
    };

    // What the document needs of the state that owns it: the tabs it is
    // shown in, and the caret, language, statistics, notices, session and
    // dialogs around it.
    class Owner
    {
    public:
        virtual QList<EditorTab *> tabs() const = 0;
        virtual std::optional<QUuid> activeTabID() const = 0;
        virtual EditorTab *activeTab() const = 0;
        // The tab with the id; none once it is gone.
        virtual EditorTab *tabWithID(const QUuid &tabID) const = 0;
        // Removes a tab other than the active one.
        virtual void removeTabAt(qsizetype position) = 0;
        // Closes a tab as the user would; another one takes its place.
        virtual void closeTab(const QUuid &tabID) = 0;
        virtual void persistSession() = 0;
        virtual void showNotice(const QString &text) = 0;
        virtual Language syntaxLanguage() const = 0;
        virtual void setSyntaxLanguage(Language language) = 0;
        // A language sniffed from the text replaces only the plain one.
        virtual void sniffIfPlain(const QString &text) = 0;
        // A new text is about to be shown: the caret is at its start.
        virtual void caretToStart() = 0;
        // The statistics: counted at once from the text the document holds,
        // or dropped while a text loads.
        virtual void scheduleStats(bool immediate) = 0;
        virtual void clearStats() = 0;
        // Whether a save panel can be shown now, and the path chosen in it;
        // none when cancelled. It runs a nested event loop.
        virtual bool canShowSavePanel() const = 0;
        virtual std::optional<QString> showSavePanel(const SavePanelRequest &request) = 0;

    protected:
        ~Owner() = default;
    };

    OpenDocument(Owner &owner, NoteStore &store, const FindModel &findModel, const Thresholds &thresholds,
                 QObject *parent = nullptr);
    // What nobody will see stops now; only queued writes are waited for.
    ~OpenDocument() override;

    // The text last loaded or written. Once the editor has said that its
    // document holds a loaded text, the document keeps no copy beside it
    // (for a large file as much memory again) and reads it from the editor.
    QString currentText() const;
    QString encodingName() const { return m_encodingName; }
    QString lineEndings() const { return m_lineEndings; }
    bool isReadOnly() const { return m_readOnlyReason != ReadOnlyReason::none; }
    ReadOnlyReason readOnlyReason() const { return m_readOnlyReason; }
    bool isDirty() const { return m_isDirty; }
    qint64 loadGeneration() const { return m_loadGeneration; }
    bool isLoading() const { return m_isLoading; }

    // The text view's current text when one is attached, else `currentText`.
    QString liveText() const;
    // The document's own copy of the text, without asking the editor: the
    // one last loaded until the first count of it has started, and none
    // while the editor holds the text from then on.
    QString heldText() const { return m_currentText; }
    // Said by the editor once its document holds the text of the new load
    // generation (or, when the editor is made, the text published before
    // it), and with false before it goes, so that the document takes its
    // copy back.
    void setTextHeldByEditor(bool held);
    // The file is there but could not be read: what the view shows is not
    // its text, so nothing is written over it.
    bool isUnread() const { return m_documentUnread; }

    // Loading: reads the active tab's document, a large one on a worker.
    void loadCurrent();
    bool isTooLargeToOpen(qint64 size) const;
    // Says so in a notice and the log; the caller reads nothing.
    void refuseTooLargeToOpen(const QString &path);

    // Writing.
    // The editor changed the text: it is dirty and its autosave waits for
    // the typing to pause.
    void markEdited();
    // Writes the document when it is dirty; `background` lets a large text
    // go to the chain of background writes. A synchronous flush first lets
    // the document's background writes land. False only when a write failed
    // and the user's text is on screen alone; the first such failure of a
    // document is told in a notice, until a write of it succeeds.
    bool flushCore(bool background);
    // Another document is about to take the editor's place: true when this
    // one was written; else its text stays on screen and a notice says why.
    bool flushBeforeLeaving();
    // The document goes with its tab: nothing of it is written any more.
    void dropUnsavedEdits();
    // Blocks until the background writes of `path` have landed.
    void awaitWrites(const QString &path);
    // "LF" or "CRLF"; the document is written with them by the next flush.
    // Nothing happens while the document loads or is read-only.
    void setLineEndings(const QString &value);
    // The last chance, as the program ends, for a text the flush could not
    // write, and the next start's notice of where it went.
    void keepUnsavedTextAtTheEnd();
    void tellTextKeptAtTheEnd();

    // Save As: writes the document where the user chooses, and the tab
    // follows the new file from then on.
    void saveAsPanel();

    // Other programs' changes of the active note, as the store reports them.
    void closeRemovedActiveNote(const QUuid &noteID);
    void reloadChangedActiveNote(const QUuid &noteID);
    // Keeps the active note as the store last listed it.
    void rememberActiveNote();

Q_SIGNALS:
    void currentTextChanged();
    void encodingNameChanged();
    void lineEndingsChanged();
    void isReadOnlyChanged();
    void isDirtyChanged();
    void loadGenerationChanged();
    void isLoadingChanged();

private:
    void apply(const TextFileReader::Result &result);
    void applyLoaded(const DocumentReader::Loaded &loaded, const QString &path);
    void startBackgroundLoad(const QString &path);
    void watchActiveFile(const QString &path);
    void scheduleExternalFileCheck();
    void externalFileCheck();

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
    void recordWrite(const QUuid &tabID, const TabSource &source, bool stillShown, const QString &text, bool crlf,
                     const QDateTime &writtenAt);
    std::optional<QString> documentPath(const EditorTab &tab) const;
    void adoptSavedFile(const QString &path, EditorTab *tab, const FileIdentity &written);

    void setCurrentText(const QString &text);
    // The text just written, kept as the current text unless the editor
    // holds it: a copy beside the editor's would hold a large text twice,
    // and the editor hands its text back before it goes.
    void keepWrittenText(const QString &text);
    void setEncodingName(const QString &name);
    void assignLineEndings(const QString &endings);
    // Notifies `isReadOnlyChanged` when the reason changes.
    void setReadOnly(ReadOnlyReason reason);
    void setDirty(bool dirty);
    void setLoading(bool loading);
    void incrementLoadGeneration();

    Owner &m_owner;
    NoteStore &m_store;
    const FindModel &m_findModel;
    const Thresholds m_thresholds;

    QString m_currentText;
    QString m_encodingName = QStringLiteral("UTF-8");
    QString m_lineEndings = QStringLiteral("LF");
    ReadOnlyReason m_readOnlyReason = ReadOnlyReason::none;
    bool m_isDirty = false;
    qint64 m_loadGeneration = 0;
    bool m_isLoading = false;

    QTimer m_saveTimer;
    QTimer m_fileCheckTimer;
    std::unique_ptr<QFutureWatcher<DocumentReader::Loaded>> m_loadWatcher;
    WriteChain m_writeChain;
    std::unique_ptr<FSWatcher> m_activeFileWatcher;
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
    // The version of the document's file its text is based on: as last read
    // or written here, or as the user was told it will be written over.
    // Another version on disk is another program's change.
    std::optional<FileIdentity> m_documentIdentity;
    // The document's file is there but could not be read.
    bool m_documentUnread = false;
    // The editor's document holds the current text, and this one does not.
    bool m_textHeldByEditor = false;
    // While a loaded text goes to the editor, which must not drop the
    // document's copy before the statistics pass has taken it.
    bool m_publishingLoad = false;
};
