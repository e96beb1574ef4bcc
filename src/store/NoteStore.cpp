#include "NoteStore.h"

#include "NoteFolderScan.h"
#include "NoteOrder.h"
#include "UnicodeText.h"

#include "platform/Bookmark.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace {

const QString bookmarkKey = QStringLiteral("notesFolderBookmark");

// A rescan re-reads only this much of a changed or new file.
constexpr qsizetype headBytes = 512;

// A date that moved by no more than this is the program's own save, or a
// touch that did not change the text.
constexpr qint64 dateToleranceMs = 1000;

QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString defaultFolder()
{
    return standardized(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + QStringLiteral("/Notes"));
}

bool changedOutside(const Note &note, const NoteFolderScan::File &file)
{
    return qAbs(note.modifiedAt.msecsTo(file.modifiedAt)) > dateToleranceMs || note.byteSize != file.size;
}

} // namespace

NoteStore::NoteStore(QObject *parent)
    : NoteStore(Delays {}, parent)
{
}

NoteStore::NoteStore(const Delays &delays, QObject *parent)
    : QObject(parent)
{
    m_syncTask.setSingleShot(true);
    m_syncTask.setTimerType(Qt::PreciseTimer);
    m_syncTask.setInterval(delays.sync);
    connect(&m_syncTask, &QTimer::timeout, this, &NoteStore::syncFromDisk);

    std::optional<QString> root;
    if (const std::optional<QByteArray> bookmark = UserDefaults::data(bookmarkKey)) {
        // A bookmark that no longer leads anywhere is kept, so that the
        // folder is tried again at the next start.
        const std::optional<QString> resolved = Bookmark::resolve(*bookmark);
        if (resolved && QFileInfo::exists(*resolved))
            root = resolved;
    }
    m_folderURL = root ? standardized(*root) : defaultFolder();
    QDir().mkpath(m_folderURL);
    syncFromDisk();
}

NoteStore::~NoteStore() = default;

bool NoteStore::setFolder(const QString &url)
{
    const std::optional<QByteArray> bookmark = Bookmark::create(url);
    if (!bookmark)
        return false;
    UserDefaults::set(bookmarkKey, *bookmark);
    setFolderURL(standardized(url));
    clearSearch();
    syncFromDisk();
    return true;
}

void NoteStore::resetFolder()
{
    UserDefaults::remove(bookmarkKey);
    setFolderURL(defaultFolder());
    QDir().mkpath(m_folderURL);
    clearSearch();
    syncFromDisk();
}

void NoteStore::syncFromDisk()
{
    QList<QString> currentURLs;
    currentURLs.reserve(m_notes.size());
    QHash<QString, qsizetype> currentByURL;
    currentByURL.reserve(m_notes.size());
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        currentURLs.append(standardized(m_notes[i].url));
        currentByURL.insert(currentURLs.last(), i);
    }
    const auto wantsHead = [&](const NoteFolderScan::File &file) {
        const auto current = currentByURL.constFind(file.url);
        return current == currentByURL.cend() || changedOutside(m_notes[*current], file);
    };
    const std::optional<NoteFolderScan::Listing> listing = NoteFolderScan::list(m_folderURL, wantsHead, headBytes);
    if (!listing) {
        // The root is there but could not be read: its notes are unknown,
        // not gone. The next event in the folder tries again.
        rebuildWatchers();
        return;
    }

    QList<QUuid> changed;
    QList<QUuid> removed;
    std::vector<bool> matched(listing->files.size(), false);
    QList<Note> updated;
    updated.reserve(listing->files.size());
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        const Note &current = m_notes[i];
        const auto found = listing->indexByURL.constFind(currentURLs[i]);
        if (found == listing->indexByURL.cend()) {
            if (current.folder && listing->unreadableFolders.contains(*current.folder))
                updated.append(current);
            else
                removed.append(current.id);
            continue;
        }
        const NoteFolderScan::File &file = listing->files[*found];
        matched[*found] = true;
        Note note = current;
        note.folder = file.folder;
        if (changedOutside(note, file)) {
            const NoteNaming::TitleAndPreview head = titleAndPreview(file.head.value_or(QString()));
            note.title = head.title;
            note.preview = head.preview;
            note.modifiedAt = file.modifiedAt;
            note.byteSize = file.size;
            changed.append(note.id);
        }
        updated.append(std::move(note));
    }
    for (qsizetype i = 0; i < listing->files.size(); ++i) {
        if (matched[i])
            continue;
        const NoteFolderScan::File &file = listing->files[i];
        NoteNaming::TitleAndPreview head = titleAndPreview(file.head.value_or(QString()));
        updated.append(Note {freshNoteID(), file.url, std::move(head.title), std::move(head.preview),
                             file.modifiedAt, file.size, file.folder});
    }
    NoteOrder::sortNewestFirst(updated);
    QStringList folders = listing->folders;
    NoteOrder::sortFolders(folders);

    setNotes(updated);
    setFolders(folders);
    rebuildWatchers();
    if ((!changed.isEmpty() || !removed.isEmpty()) && onExternalChanges)
        onExternalChanges(changed, removed);
}

void NoteStore::rebuildWatchers()
{
    const QPointer<NoteStore> self(this);
    const auto handler = [self] {
        if (self)
            self->scheduleSync();
    };
    // The new watchers exist before the old ones go, so no event in between
    // is lost; the debounce absorbs the doubled ones.
    std::unique_ptr<FSWatcher> folderWatcher = FSWatcher::create(m_folderURL, FSWatcher::Write, handler);
    std::vector<std::unique_ptr<FSWatcher>> subWatchers;
    subWatchers.reserve(m_folders.size());
    const QString prefix = m_folderURL.endsWith(u'/') ? m_folderURL : m_folderURL + u'/';
    for (const QString &name : std::as_const(m_folders)) {
        if (std::unique_ptr<FSWatcher> watcher = FSWatcher::create(prefix + name, FSWatcher::Write, handler))
            subWatchers.push_back(std::move(watcher));
    }
    m_folderWatcher = std::move(folderWatcher);
    m_subWatchers = std::move(subWatchers);
}

void NoteStore::scheduleSync()
{
    m_syncTask.start();
}

void NoteStore::setNotes(const QList<Note> &notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    Q_EMIT notesChanged();
}

void NoteStore::setFolders(const QStringList &folders)
{
    const bool same = folders.size() == m_folders.size()
                      && std::equal(folders.cbegin(), folders.cend(), m_folders.cbegin(),
                                    UnicodeText::canonicallyEqual);
    m_folders = folders;
    if (!same)
        Q_EMIT foldersChanged();
}

void NoteStore::setFolderURL(const QString &url)
{
    if (url == m_folderURL)
        return;
    m_folderURL = url;
    Q_EMIT folderURLChanged();
}

void NoteStore::setSearchQuery(const QString &query)
{
    const bool same = UnicodeText::canonicallyEqual(query, m_searchQuery);
    m_searchQuery = query;
    if (!same)
        Q_EMIT searchQueryChanged();
}

void NoteStore::setContentMatchIDs(const QSet<QUuid> &ids)
{
    if (ids == m_contentMatchIDs)
        return;
    m_contentMatchIDs = ids;
    Q_EMIT contentMatchIDsChanged();
}

void NoteStore::clearSearch()
{
    setContentMatchIDs({});
    setSearchQuery(QString());
}
