/*
 * Keeps the in-memory list of notes and subfolders in step with a folder on disk, and carries out
 * the program's own edits there. Folder events restart a timer whose timeout rescans the root,
 * merges the listing into m_notes by file path and then builds new watchers. Edits take the other
 * way: they change the disk first and, if that works, patch m_notes and signal, so the next rescan
 * finds the two already equal. Renaming a file after its title and searching file contents are put
 * off with timers of their own. Writes still on their way are awaited before a file is moved, and
 * since that can re-sort m_notes, indexes and references into the list must be taken afterwards.
 */
#include "NoteStore.h"

#include "NoteFolderScan.h"
#include "NoteOrder.h"
#include "UnicodeText.h"

#include "AtomicWriter.h"

#include "platform/Bookmark.h"
#include "platform/FileOperations.h"
#include "platform/FilePath.h"
#include "platform/PersistedKeys.h"
#include "platform/Regex.h"
#include "platform/SystemLog.h"
#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

// A rescan re-reads only this much of a changed or new file.
constexpr qsizetype headBytes = 512;

// A date that moved by no more than this is the program's own save, or a
// touch that did not change the text.
constexpr qint64 dateToleranceMs = 1000;

QString defaultFolder()
{
    // Standardized like the paths that syncFromDisk compares, because notes are matched to files
    // by plain string equality of their paths.
    return FilePath::standardized(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + QStringLiteral("/Notes"));
}

// Titles and previews of a written text come from its beginning only.
constexpr qsizetype headCharacters = 1024;

// The date the file system gave the file just written: a coarse clock or a
// write that ended later must not make the program's own save look like an
// outside change at the next rescan.
QDateTime writtenAt(const QString &path)
{
    // Kept in UTC, like the fallback. An invalid date means the file could not be looked at, for
    // instance when createNote failed to make it; the current time then still sorts the note near
    // the top.
    const QDateTime date = QFileInfo(path).lastModified().toUTC();
    return date.isValid() ? date : QDateTime::currentDateTimeUtc();
}

// Serves twice in a rescan: it decides which listed files have their head read, and later which
// notes take a new title and preview from that head. Both decisions must use the same test, or a
// note would be refreshed from a head that was not read and end up with the title and preview of
// an empty text.
bool changedOutside(const Note &note, const NoteFolderScan::File &file)
{
    // With equal sizes, a date 1000 ms away still counts as unchanged and 1001 ms as changed, in
    // either direction, so a file restored with an older date is noticed too. A different size
    // counts whatever the date says.
    return qAbs(note.modifiedAt.msecsTo(file.modifiedAt)) > dateToleranceMs || note.byteSize != file.size;
}

} // namespace

NoteStore::NoteStore(QObject *parent)
    : NoteStore(Delays {}, parent)
{
}

NoteStore::NoteStore(const Delays &delays, QObject *parent)
    : QObject(parent)
    , m_delays(delays)
{
    // Single shot, so that each start leads to at most one pass; starting it again while it waits
    // begins the delay anew.
    m_searchTask.setSingleShot(true);
    m_searchTask.setTimerType(Qt::PreciseTimer);
    m_searchTask.setInterval(delays.search);
    connect(&m_searchTask, &QTimer::timeout, this, &NoteStore::runContentSearch);
    m_syncTask.setInterval(delays.sync);
    m_syncDeadline.setInterval(delays.syncAtLatest);
    // Both timers end in the same rescan. The first measures quiet since the last event, the
    // second the time since the first event of a burst.
    for (QTimer *timer : {&m_syncTask, &m_syncDeadline}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &NoteStore::syncFromDisk);
    }

    std::optional<QString> root;
    if (const std::optional<QVariant> bookmark = PersistedKeys::stored(PersistedKey::notesFolderBookmark)) {
        // A bookmark that no longer leads anywhere is kept, so that the
        // folder is tried again at the next start.
        const std::optional<QString> resolved = Bookmark::resolve(bookmark->toByteArray());
        if (resolved && QFileInfo::exists(*resolved))
            root = resolved;
    }
    // Set directly and not through setFolderURL: nothing can be connected to this object yet. The
    // path has to be in place before syncFromDisk, which scans whatever m_folderURL names.
    m_folderURL = root ? FilePath::standardized(*root) : defaultFolder();
    QDir().mkpath(m_folderURL);
    syncFromDisk();
}

NoteStore::~NoteStore()
{
    // Cancels the pass without waiting for it. The worker holds copies of its needle and snapshot
    // and no pointer to the store, so it may finish after the store is gone.
    cancelSearch();
}

bool NoteStore::setFolder(const QString &url)
{
    // The bookmark comes first because it is the step that can refuse; returning here leaves the
    // folder, the search and the stored setting untouched.
    const std::optional<QByteArray> bookmark = Bookmark::create(url);
    if (!bookmark)
        return false;
    PersistedKeys::write(PersistedKey::notesFolderBookmark, *bookmark);
    // The new root must be set before the rescan. Notes of the old root that the new listing does
    // not hold are then dropped and reported through onExternalChanges as removed.
    setFolderURL(FilePath::standardized(url));
    clearSearch();
    syncFromDisk();
    return true;
}

void NoteStore::resetFolder()
{
    PersistedKeys::remove(PersistedKey::notesFolderBookmark);
    setFolderURL(defaultFolder());
    QDir().mkpath(m_folderURL);
    clearSearch();
    syncFromDisk();
}

void NoteStore::syncFromDisk()
{
    // This rescan covers the events seen so far, whichever timer or caller started it. Stopping
    // the deadline as well lets the next event open a new burst with its full time.
    m_syncTask.stop();
    m_syncDeadline.stop();
    QList<QString> currentURLs;
    currentURLs.reserve(m_notes.size());
    QHash<QString, qsizetype> currentByURL;
    currentByURL.reserve(m_notes.size());
    // Both containers hold the standardized path of each note: the list by position for the merge
    // below, the hash for the lookup that the scan makes for each file.
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        currentURLs.append(FilePath::standardized(m_notes[i].url));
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
    for (const QString &path : listing->undecodablePaths)
        SystemLog::write(u"Mossvane: not listed, the name is not UTF-8: " + path);

    QList<QUuid> changed;
    QList<QUuid> removed;
    // Marks the listed files that belong to a known note; those left over at the end of the merge
    // are new.
    std::vector<bool> matched(listing->files.size(), false);
    QList<Note> updated;
    updated.reserve(listing->files.size());
    for (qsizetype i = 0; i < m_notes.size(); ++i) {
        const Note &current = m_notes[i];
        const auto found = listing->indexByURL.constFind(currentURLs[i]);
        // A missing file means a removed note only if its folder could be read. When the folder is
        // listed as unreadable, the note stays as it was, with its id, until a later rescan can
        // tell.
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
        // The same path can belong to another folder after the root changed: if the root moves one
        // level up, notes that lay directly in it now lie in a subfolder.
        note.folder = file.folder;
        if (changedOutside(note, file)) {
            const NoteNaming::TitleAndPreview head = titleAndPreview(file.head.value_or(QString()));
            note.title = head.title;
            note.preview = head.preview;
            note.modifiedAt = file.modifiedAt;
            // Date and size are taken over together with the head, so the same outside change is
            // not reported again by the next rescan.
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

    // The lists and watchers are brought up to date before the callback runs, so a handler that
    // reads notes() or folders() sees the merged state. The watchers come after setFolders because
    // they are built from m_folders.
    setNotes(updated);
    setFolders(folders);
    rebuildWatchers();
    if ((!changed.isEmpty() || !removed.isEmpty()) && onExternalChanges)
        onExternalChanges(changed, removed);
}

void NoteStore::rebuildWatchers()
{
    // A watcher may still deliver an event while the store is being destroyed; the guarded pointer
    // turns that call into nothing.
    const QPointer<NoteStore> self(this);
    const auto handler = [self] {
        if (self)
            self->scheduleSync();
    };
    // The new watchers exist before the old ones go, so no event in between
    // is lost; the debounce absorbs the doubled ones.
    // Hidden entries are no notes: another program's log or the writer's
    // temporary files must not keep postponing the rescan.
    const auto watch = [&handler](const QString &path) {
        return FSWatcher::create(path, FSWatcher::Write, handler, FSWatcher::Entries::visible);
    };
    std::unique_ptr<FSWatcher> folderWatcher = watch(m_folderURL);
    std::vector<std::unique_ptr<FSWatcher>> subWatchers;
    subWatchers.reserve(m_folders.size());
    for (const QString &name : std::as_const(m_folders)) {
        // A subfolder for which no watcher could be made, perhaps because it has just vanished, is
        // passed over; the others are still watched.
        if (std::unique_ptr<FSWatcher> watcher = watch(subfolderPath(name)))
            subWatchers.push_back(std::move(watcher));
    }
    m_folderWatcher = std::move(folderWatcher);
    m_subWatchers = std::move(subWatchers);
}

void NoteStore::scheduleSync()
{
    // Each event waits for quiet again, but a folder that never falls quiet
    // is still rescanned a bounded time after the burst began.
    m_syncTask.start();
    // With the default delays, events every 100 ms keep pushing the 400 ms timer back, but the
    // deadline, started at the first event only, fires after 2000 ms. Restarting it here as well
    // would remove that bound.
    if (!m_syncDeadline.isActive())
        m_syncDeadline.start();
}

Note NoteStore::createNote(const std::optional<QString> &folder)
{
    const QString url = availableURL(QStringLiteral("Untitled"), folder ? subfolderPath(*folder) : m_folderURL);
    // NewOnly: a name taken since the check is never truncated. When the
    // empty file cannot be made, the note's first save creates it.
    QFile file(url);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
    // Size 0 agrees with the empty file, so the next rescan does not take it for an outside
    // change. The id is not in m_written yet, which keeps renameIfNeeded away until a text has
    // been saved.
    const Note note {freshNoteID(), url, QStringLiteral("Untitled"), QString(), writtenAt(url), 0, folder};
    m_notes.prepend(note);
    Q_EMIT notesChanged();
    return note;
}

std::optional<Note> NoteStore::note(const QUuid &id) const
{
    const qsizetype index = indexOfNote(id);
    return index < 0 ? std::nullopt : std::optional<Note>(m_notes.at(index));
}

std::optional<Note> NoteStore::noteAt(const QString &path) const
{
    const auto found =
        std::find_if(m_notes.cbegin(), m_notes.cend(), [&path](const Note &n) { return n.url == path; });
    return found == m_notes.cend() ? std::nullopt : std::optional<Note>(*found);
}

std::optional<QString> NoteStore::deleteNote(const Note &given)
{
    // `given` may be an element of the list, which this function changes
    // and a finishing write re-sorts.
    const Note note = given;
    const QUuid id = note.id;
    // Waits before the file is looked at, since a write landing after the move to the Trash would
    // create the file again.
    if (awaitWrites)
        awaitWrites(note.url);
    // A file that is not there any more needs no Trash: the note just goes.
    const QFileInfo file(note.url);
    // exists() follows links and is false for a link whose target is gone; isSymLink() catches
    // that case, so the dangling link goes to the Trash as well.
    if (file.exists() || file.isSymLink()) {
        if (const std::optional<QString> failure = Trash::moveToTrash(note.url)) {
            SystemLog::write(u"Mossvane: move to Trash failed: " + *failure);
            return failure;
        }
    }
    // Done only after the Trash has accepted the file: on a refusal the note stays listed and its
    // pending rename still takes place.
    cancelRename(id);
    if (m_notes.removeIf([id](const Note &n) { return n.id == id; }) > 0)
        Q_EMIT notesChanged();
    return std::nullopt;
}

void NoteStore::refreshMetadata(const QUuid &id, const QString &text, bool crlf)
{
    const qsizetype index = indexOfNote(id);
    if (index < 0)
        return;
    const NoteNaming::TitleAndPreview head = titleAndPreview(UnicodeText::graphemePrefix(text, headCharacters));
    Note &note = m_notes[index];
    note.title = head.title;
    Q_EMIT notesChanged();
    note.preview = head.preview;
    Q_EMIT notesChanged();
    note.modifiedAt = writtenAt(note.url);
    Q_EMIT notesChanged();
    // The size has to equal the bytes on disk, or the next rescan reports the program's own save
    // as an outside change. Each line break takes one byte more as CR LF: "a\nb" counts 3 bytes,
    // and 4 with crlf.
    note.byteSize = UnicodeText::utf8Size(text) + (crlf ? text.count(u'\n') : 0);
    Q_EMIT notesChanged();
    // After sorting, a reference into m_notes may stand for another note, so the steps below work
    // with the id.
    NoteOrder::sortNewestFirst(m_notes);
    Q_EMIT notesChanged();
    // This is the one place that marks a note as written by the program. Conflict copies and
    // duplicates are not marked when they are made, so they keep their file names until they are
    // saved themselves.
    m_written.insert(id);
    scheduleRename(id);
}

void NoteStore::awaitWritesOf(const QUuid &id)
{
    // Finishing a write may refresh this very note and re-sort the list, so
    // callers look the note up only afterwards.
    const qsizetype index = indexOfNote(id);
    if (index >= 0 && awaitWrites)
        awaitWrites(m_notes.at(index).url);
}

void NoteStore::awaitWritesInFolder(const QString &name)
{
    if (!awaitWrites)
        return;
    // Copied first: a finishing write refreshes its note and re-sorts the list.
    QStringList paths;
    for (const Note &note : std::as_const(m_notes)) {
        if (note.folder == name)
            paths.append(note.url);
    }
    for (const QString &path : std::as_const(paths))
        awaitWrites(path);
}

void NoteStore::scheduleRename(const QUuid &id)
{
    // A reference to the hash entry, which is created as null on first use, so assigning the new
    // timer below also stores it. The hash must not be changed while the reference is in use.
    QTimer *&task = m_renameTasks[id];
    if (!task) {
        task = new QTimer(this);
        task->setSingleShot(true);
        task->setTimerType(Qt::PreciseTimer);
        task->setInterval(m_delays.rename);
        connect(task, &QTimer::timeout, this, [this, id] { renameIfNeeded(id); });
    }
    // Restarts a timer that is already running, so a series of saves leads to one rename, counted
    // from the last of them.
    task->start();
}

void NoteStore::cancelRename(const QUuid &id)
{
    // The task may be the one whose timeout is running this very call.
    if (QTimer *task = m_renameTasks.take(id)) {
        task->stop();
        task->deleteLater();
    }
}

void NoteStore::renameIfNeeded(const QUuid &id)
{
    // The order matters: a write that lands here can refresh the note and schedule another rename.
    // Canceling afterwards removes that timer too, and the index is looked up last because the
    // list may have been re-sorted.
    awaitWritesOf(id);
    cancelRename(id);
    const qsizetype index = indexOfNote(id);
    if (index < 0 || !m_written.contains(id))
        return;
    Note &note = m_notes[index];
    const QString desired = sanitizeFilename(note.title);
    const QFileInfo file(note.url);
    const QString current = file.completeBaseName();
    static const std::optional<Regex> numberSuffix = Regex::compile(QStringLiteral("\\s\\d+$"));
    // For a title "Plan" and a file "Plan 2.txt", current is "Plan 2"; the suffix starts at 4,
    // which leaves "Plan", so the file keeps its name. Without this step each save would try to
    // rename a numbered file again.
    QString stripped = current;
    if (const std::optional<Regex::Match> suffix = numberSuffix->firstMatch(current))
        stripped.truncate(suffix->start);
    // Canonical equality keeps a file whose name differs from the title only in composed or
    // decomposed letters from being renamed.
    if (UnicodeText::canonicallyEqual(desired, current) || UnicodeText::canonicallyEqual(desired, stripped))
        return;
    // The target lies in the file's present directory, so note.folder stays right and only the
    // path changes below.
    const QString target = availableURL(desired, file.absolutePath());
    if (const std::optional<QString> failure = FileOperations::move(note.url, target)) {
        SystemLog::write(u"Mossvane: rename failed: " + *failure);
        return;
    }
    note.url = target;
    Q_EMIT notesChanged();
}

std::optional<QString> NoteStore::saveConflictCopy(const QString &text, const Note &note)
{
    const QFileInfo file(note.url);
    // When another program removed or renamed the note's folder, the copy
    // goes into the notes root: its folder is not there to hold it.
    const bool folderGone = !QFileInfo(file.absolutePath()).isDir();
    const QString folder = folderGone ? m_folderURL : file.absolutePath();
    const QString url = availableURL(NoteNaming::conflictCopyBaseName(file.completeBaseName()), folder);
    // The writer returns a description on failure and nothing on success, so a value here means
    // that no copy exists and none may be listed.
    if (AtomicWriter::write(text, url, false))
        return std::nullopt;
    NoteNaming::TitleAndPreview head = titleAndPreview(UnicodeText::graphemePrefix(text, headCharacters));
    // Goes to the front because it has just been written and the list runs from newest to oldest.
    // A copy placed in the root gets no folder, in agreement with what a rescan would find.
    m_notes.prepend(Note {freshNoteID(), url, std::move(head.title), std::move(head.preview), writtenAt(url),
                          UnicodeText::utf8Size(text), folderGone ? std::nullopt : note.folder});
    Q_EMIT notesChanged();
    return url;
}

std::optional<QString> NoteStore::save(const QString &text, const QUuid &id)
{
    const qsizetype index = indexOfNote(id);
    if (index < 0)
        return std::nullopt;
    // On failure the note's data stays as it was, since it still describes the text that is in the
    // file.
    if (std::optional<QString> failure = AtomicWriter::write(text, m_notes.at(index).url, false)) {
        SystemLog::write(u"Mossvane: save failed: " + *failure);
        return failure;
    }
    refreshMetadata(id, text, false);
    return std::nullopt;
}

std::optional<Note> NoteStore::duplicate(const Note &note)
{
    const QFileInfo file(note.url);
    const QString url = availableURL(file.completeBaseName() + u" copy", file.absolutePath());
    // As with the writer, a returned value is the failure; the list is touched only when the copy
    // exists.
    if (FileOperations::copy(note.url, url))
        return std::nullopt;
    const Note copy {freshNoteID(), url, note.title, note.preview, writtenAt(url), note.byteSize, note.folder};
    m_notes.prepend(copy);
    Q_EMIT notesChanged();
    return copy;
}

void NoteStore::createFolder(const QString &typed)
{
    if (typed.isEmpty())
        return;
    const QString name = sanitizeFilename(typed);
    // A listed name is made again under its listed spelling: the listing may
    // be older than another program's deletion of the folder. Its creation
    // may fail; the next rescan lists the folders as the disk has them again.
    const std::optional<QString> listed = listedFolder(name);
    QDir(m_folderURL).mkdir(listed.value_or(name));
    if (!listed) {
        m_folders.append(name);
        NoteOrder::sortFolders(m_folders);
        Q_EMIT foldersChanged();
    }
    rebuildWatchers();
}

void NoteStore::renameFolder(const QString &current, const QString &typed)
{
    const QString name = sanitizeFilename(typed);
    // Refused before anything is awaited or moved: an empty input, a folder that is not listed, a
    // name that stays the same, and a name that another listed folder already has.
    if (typed.isEmpty() || !m_folders.contains(current) || UnicodeText::canonicallyEqual(name, current)
        || listedFolder(name))
        return;
    awaitWritesInFolder(current);
    if (const std::optional<QString> failure = FileOperations::move(subfolderPath(current), subfolderPath(name))) {
        SystemLog::write(u"Kaldry: rename folder failed: " + *failure);
        return;
    }
    const QString prefix = subfolderPath(name) + u'/';
    bool moved = false;
    // The paths are rewritten along with the folder name: with root "/d/Notes",
    // "/d/Notes/Work/a.txt" becomes "/d/Notes/Jobs/a.txt". A rescan then finds the notes at their
    // new paths and keeps their ids; with the old paths it would report them as removed and list
    // the files as new.
    for (Note &note : m_notes) {
        if (note.folder != current)
            continue;
        note.folder = name;
        note.url = prefix + QFileInfo(note.url).fileName();
        moved = true;
    }
    if (moved)
        Q_EMIT notesChanged();
    m_folders.removeAll(current);
    m_folders.append(name);
    NoteOrder::sortFolders(m_folders);
    Q_EMIT foldersChanged();
    rebuildWatchers();
}

std::optional<QString> NoteStore::deleteFolder(const QString &name)
{
    // Only a listed subfolder: an empty or unknown name could reach the
    // notes root itself.
    if (!m_folders.contains(name))
        return std::nullopt;
    awaitWritesInFolder(name);
    if (const std::optional<QString> failure = Trash::moveToTrash(subfolderPath(name))) {
        SystemLog::write(u"Mossvane: move to Trash failed: " + *failure);
        return failure;
    }
    // The ids are gathered while the notes are still listed; the pending renames and the report at
    // the end both need them.
    QList<QUuid> removed;
    for (const Note &note : std::as_const(m_notes)) {
        if (note.folder == name)
            removed.append(note.id);
    }
    for (const QUuid &id : std::as_const(removed))
        cancelRename(id);
    if (m_notes.removeIf([&name](const Note &note) { return note.folder == name; }) > 0)
        Q_EMIT notesChanged();
    m_folders.removeAll(name);
    Q_EMIT foldersChanged();
    rebuildWatchers();
    // Runs last, when the notes and the folder have left the lists, so a handler does not meet
    // them there any more.
    if (!removed.isEmpty() && onExternalChanges)
        onExternalChanges({}, removed);
    return std::nullopt;
}

void NoteStore::moveNote(const QUuid &id, const std::optional<QString> &folder)
{
    // Comes before the lookup, because a finishing write can re-sort the list and make an earlier
    // index point to another note.
    awaitWritesOf(id);
    const qsizetype index = indexOfNote(id);
    if (index < 0)
        return;
    Note &note = m_notes[index];
    // Both sides are optional, and two empty ones compare equal, so moving a root note to the root
    // does nothing.
    if (note.folder == folder)
        return;
    const QString target = availableURL(QFileInfo(note.url).completeBaseName(),
                                        folder ? subfolderPath(*folder) : m_folderURL);
    if (const std::optional<QString> failure = FileOperations::move(note.url, target)) {
        SystemLog::write(u"Kaldry: move note failed: " + *failure);
        return;
    }
    note.url = target;
    note.folder = folder;
    Q_EMIT notesChanged();
}

void NoteStore::updateSearch(const QString &query)
{
    setSearchQuery(query);
    // Stops both the waiting timer and a running pass before the old matches are cleared, so
    // results for the previous text cannot arrive after the new one is set.
    cancelSearch();
    setContentMatchIDs({});
    const QString trimmed = UnicodeText::trimmedWhitespace(query);
    if (trimmed.isEmpty())
        return;
    // The stored query keeps its spaces and case; only the needle is trimmed and folded, so " Café
    // " searches for "café".
    m_searchNeedle = NoteSearch::folded(trimmed);
    m_searchSnapshot.clear();
    m_searchSnapshot.reserve(m_notes.size());
    for (const Note &note : std::as_const(m_notes))
        m_searchSnapshot.append({note.id, note.url});
    m_searchTask.start();
}

QList<Note> NoteStore::filteredNotes() const
{
    // Folded in the same way as the needle of the content pass, so title, preview and content
    // matches follow one rule.
    const QString query = NoteSearch::folded(UnicodeText::trimmedWhitespace(m_searchQuery));
    if (query.isEmpty())
        return m_notes;
    QList<Note> found;
    for (const Note &note : m_notes) {
        // Walks the listed notes and not the ids found, so an id whose note has since been deleted
        // has no effect.
        if (NoteSearch::contains(NoteSearch::folded(note.title), query)
            || NoteSearch::contains(NoteSearch::folded(note.preview), query) || m_contentMatchIDs.contains(note.id))
            found.append(note);
    }
    return found;
}

void NoteStore::runContentSearch()
{
    // Takes the needle and snapshot out of the members. No pass is running at this point, since
    // the timer is started only by updateSearch, after it has called cancelSearch.
    const QString needle = std::exchange(m_searchNeedle, QString());
    const QList<NoteSearch::Candidate> snapshot = std::exchange(m_searchSnapshot, {});
    auto *watcher = new QFutureWatcher<QSet<QUuid>>(this);
    // Connected before setFuture, so that a pass which ends at once is still noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // A search that was replaced or canceled meanwhile publishes nothing.
        if (watcher != m_searchRun)
            return;
        m_searchRun = nullptr;
        watcher->deleteLater();
        // The result count is checked because result() needs a result to be there, and a canceled
        // promise may have delivered none.
        if (!watcher->isCanceled() && watcher->future().resultCount() > 0)
            setContentMatchIDs(watcher->result());
    });
    m_searchRun = watcher;
    // The captured values are copies and the store itself is not captured, so the worker thread
    // never touches the store's members.
    watcher->setFuture(QtConcurrent::run([needle, snapshot](QPromise<QSet<QUuid>> &promise) {
        promise.addResult(NoteSearch::contentMatches(needle, snapshot, NoteSearch::contentSizeLimit,
                                                     [&promise] { return promise.isCanceled(); }));
    }));
}

void NoteStore::cancelSearch()
{
    m_searchTask.stop();
    // Clearing m_searchRun is what makes a finished signal still under way count as outdated.
    // cancel() does not interrupt the worker; it sets the state that the pass asks for before each
    // file.
    if (QFutureWatcher<QSet<QUuid>> *run = std::exchange(m_searchRun, nullptr)) {
        run->cancel();
        run->deleteLater();
    }
}

qsizetype NoteStore::indexOfNote(const QUuid &id) const
{
    // A linear search by id. The position it gives holds only until the list is next sorted, added
    // to or removed from.
    const auto found = std::find_if(m_notes.cbegin(), m_notes.cend(), [&id](const Note &n) { return n.id == id; });
    return found == m_notes.cend() ? -1 : found - m_notes.cbegin();
}

QString NoteStore::subfolderPath(const QString &name) const
{
    // A root that already ends in a slash, such as "/", gets no second one: "/" and "Work" give
    // "/Work", while "/d/Notes" gives "/d/Notes/Work".
    return (m_folderURL.endsWith(u'/') ? m_folderURL : m_folderURL + u'/') + name;
}

std::optional<QString> NoteStore::listedFolder(const QString &name) const
{
    const auto found = std::find_if(m_folders.cbegin(), m_folders.cend(), [&name](const QString &folder) {
        return UnicodeText::canonicallyEqual(folder, name);
    });
    return found == m_folders.cend() ? std::nullopt : std::optional<QString>(*found);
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
    // The new spelling is stored even when no signal follows, because paths are built from these
    // names and should use the form found on disk.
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
    // Canceled first, so that a pass finishing later cannot fill the matches again after they are
    // emptied.
    cancelSearch();
    setContentMatchIDs({});
    setSearchQuery(QString());
}
