#pragma once

#include "FSWatcher.h"
#include "Note.h"
#include "NoteNaming.h"
#include "NoteSearch.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The notes folder: where it is, which notes and subfolders it holds, and
// keeping that in step with the disk, which every other program shares.
//
// Layout on disk: ".txt" files (any letter case) in a root folder and in the
// folders directly inside it; hidden entries and deeper folders are not
// looked at. A note file holds only the note's text; there is no index or
// side file. The root is remembered under "notesFolderBookmark" and is
// otherwise "Notes" in the user's Documents folder.
//
// Bound to the main thread. Observable properties notify only when a whole
// new value differs from the stored one.
class NoteStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Note> notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(QStringList folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(QString folderURL READ folderURL NOTIFY folderURLChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QSet<QUuid> contentMatchIDs READ contentMatchIDs NOTIFY contentMatchIDsChanged)

public:
    struct Delays
    {
        // From the last event in the folder to the rescan.
        std::chrono::milliseconds sync {400};
        // From the first event of a burst that never falls quiet to the rescan.
        std::chrono::milliseconds syncAtLatest {2000};
        // From a note's last save to the renaming of its file after its title.
        std::chrono::milliseconds rename {5000};
        // From the last change of the search text to the content search.
        std::chrono::milliseconds search {200};
    };

    using ExternalChangesHandler = std::function<void(const QList<QUuid> &changed, const QList<QUuid> &removed)>;

    // Chooses the root (the remembered folder when it still exists, else the
    // default one, created when missing), scans it and starts watching it.
    explicit NoteStore(QObject *parent = nullptr);
    NoteStore(const Delays &delays, QObject *parent = nullptr);
    ~NoteStore() override;

    // Newest modifiedAt first.
    const QList<Note> &notes() const { return m_notes; }
    // Subfolder names in the order a file browser lists them.
    const QStringList &folders() const { return m_folders; }
    QString folderURL() const { return m_folderURL; }
    QString searchQuery() const { return m_searchQuery; }
    QSet<QUuid> contentMatchIDs() const { return m_contentMatchIDs; }

    // Adopts a folder the user picked and remembers it; false when it cannot
    // be remembered, and then nothing has changed. The folder is not created.
    bool setFolder(const QString &url);
    // Back to the default folder, forgetting the remembered one.
    void resetFolder();

    // Rescans the root and its subfolders and merges the result into
    // `notes`, keeping each note's id while its file stays at the same path,
    // then reports outside changes and renews the watchers. Heads are read
    // only for new files and for notes whose date moved by more than 1.0 s
    // or whose size changed.
    void syncFromDisk();

    // A new empty "Untitled" note at the top of the list, in the root or in
    // the named subfolder (which is not created when missing).
    Note createNote(const std::optional<QString> &folder = std::nullopt);
    std::optional<Note> note(const QUuid &id) const;
    // The note whose file is at `path`, as listed.
    std::optional<Note> noteAt(const QString &path) const;
    // Moves the note's file to the Trash and drops the note. When the Trash
    // refuses, the note stays listed, its file where it was, and the
    // refusal's description is returned.
    std::optional<QString> deleteNote(const Note &note);
    // After the program wrote `text` (LF line breaks) to the note's file, as
    // CR LF when `crlf`: title, preview, date and size follow the file, and
    // the file is renamed after its title once the note has been left alone
    // for the rename delay.
    void refreshMetadata(const QUuid &id, const QString &text, bool crlf = false);
    // Renames the note's file after its title now, when its name does not
    // already follow the title (a " 2"-style number at its end allowed) and
    // the program wrote its text in this run: a file nobody edited keeps the
    // name its owner gave it.
    void renameIfNeeded(const QUuid &id);
    // Writes `text` beside the note as "<name> (conflict yyyy-MM-dd HH-mm)",
    // or into the root when the note's folder is gone, and lists it; the
    // copy's path, or nothing when it could not be written.
    std::optional<QString> saveConflictCopy(const QString &text, const Note &note);
    // Writes `text` to the note's file; the failure's description, readable
    // by a user, when the write failed (also logged). Nothing when no note
    // has the id.
    std::optional<QString> save(const QString &text, const QUuid &id);
    // A copy "<name> copy" beside the note, listed at the top; nothing when
    // the file could not be copied.
    std::optional<Note> duplicate(const Note &note);

    // Subfolders by name as typed; names are cleaned like file names. A
    // subfolder is renamed or deleted only after the writes of its notes
    // still on their way have landed.
    void createFolder(const QString &name);
    void renameFolder(const QString &current, const QString &name);
    // Moves the subfolder with its notes to the Trash; its notes are
    // reported as removed. When the Trash refuses, nothing changes and the
    // refusal's description is returned.
    std::optional<QString> deleteFolder(const QString &name);
    // Into a subfolder, or the root for none; the file keeps its name unless
    // taken there, then it gets a " 2"-style number.
    void moveNote(const QUuid &id, const std::optional<QString> &folder);

    // Records the search text; title and preview matches show at once,
    // content matches after the search delay, from a pass off the main
    // thread over the files as they were listed now.
    void updateSearch(const QString &query);
    // The notes matching the search text, in list order; all of them while
    // it is blank.
    QList<Note> filteredNotes() const;

    static QString sanitizeFilename(const QString &text) { return NoteNaming::sanitizeFilename(text); }
    static NoteNaming::TitleAndPreview titleAndPreview(const QString &text)
    {
        return NoteNaming::titleAndPreview(text);
    }

    // Called after a rescan with the notes whose files another program
    // changed and those whose files are gone, each in the order of `notes`;
    // only when one of them is non-empty, and never for new files.
    ExternalChangesHandler onExternalChanges;

    // Called with a note's path before the store renames, moves or deletes
    // its file, so that writes of that file still on their way elsewhere land
    // first and never bring the old name or the deleted note back.
    std::function<void(const QString &path)> awaitWrites;

Q_SIGNALS:
    void notesChanged();
    void foldersChanged();
    void folderURLChanged();
    void searchQueryChanged();
    void contentMatchIDsChanged();

private:
    QString availableURL(const QString &baseName, const QString &folder) const
    {
        return NoteNaming::availableURL(baseName, folder);
    }

    void rebuildWatchers();
    void scheduleSync();

    qsizetype indexOfNote(const QUuid &id) const;
    QString subfolderPath(const QString &name) const;
    // The listed spelling of a subfolder name, composed or decomposed alike.
    std::optional<QString> listedFolder(const QString &name) const;
    void awaitWritesOf(const QUuid &id);
    void awaitWritesInFolder(const QString &name);
    void scheduleRename(const QUuid &id);
    void cancelRename(const QUuid &id);
    void runContentSearch();
    void cancelSearch();

    void setNotes(const QList<Note> &notes);
    void setFolders(const QStringList &folders);
    void setFolderURL(const QString &url);
    void setSearchQuery(const QString &query);
    void setContentMatchIDs(const QSet<QUuid> &ids);
    void clearSearch();

    QList<Note> m_notes;
    QStringList m_folders;
    QString m_folderURL;
    QString m_searchQuery;
    QSet<QUuid> m_contentMatchIDs;
    std::unique_ptr<FSWatcher> m_folderWatcher;
    std::vector<std::unique_ptr<FSWatcher>> m_subWatchers;
    QTimer m_syncTask;
    QTimer m_syncDeadline;
    Delays m_delays;
    QHash<QUuid, QTimer *> m_renameTasks;
    // The notes whose text the program wrote in this run.
    QSet<QUuid> m_written;
    // The pending content search waits in m_searchTask with its needle and
    // the notes as they were when the query changed; m_searchRun is the pass
    // running off the main thread.
    QTimer m_searchTask;
    QString m_searchNeedle;
    QList<NoteSearch::Candidate> m_searchSnapshot;
    QFutureWatcher<QSet<QUuid>> *m_searchRun = nullptr;
};
