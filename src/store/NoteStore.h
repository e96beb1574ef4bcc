#pragma once

#include "FSWatcher.h"
#include "Note.h"
#include "NoteNaming.h"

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

    static QString sanitizeFilename(const QString &text) { return NoteNaming::sanitizeFilename(text); }
    static NoteNaming::TitleAndPreview titleAndPreview(const QString &text)
    {
        return NoteNaming::titleAndPreview(text);
    }

    // Called after a rescan with the notes whose files another program
    // changed and those whose files are gone, each in the order of `notes`;
    // only when one of them is non-empty, and never for new files.
    ExternalChangesHandler onExternalChanges;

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
};
