// The state's tabs, their session, and the operations on the notes folder
// and its subfolders, which close, reopen and rename tabs.

#include "AppState_p.h"

#include "DocumentReader.h"

#include "platform/Bookmark.h"
#include "platform/FilePath.h"
#include "platform/PersistedKeys.h"
#include "store/StaleTemporaries.h"
#include "store/UnicodeText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

// The new tab belongs to no list yet: callers hand it to appendTab or setTabs, and those lists
// decide how long it lives, since setTabs and removeTabAt schedule the tabs they drop for
// deletion.
EditorTab *AppState::makeTab(const TabSource &source, const QString &title)
{
    return new EditorTab(source, title, this);
}

// Replaces the whole list. A tab present in both the old and the new list survives with its state;
// the others are deleted once control returns to the event loop, after listeners have been told of
// the new list.
void AppState::setTabs(const QList<EditorTab *> &tabs)
{
    const QList<EditorTab *> previous = m_tabs;
    m_tabs = tabs;
    Q_EMIT tabsChanged();
    for (EditorTab *tab : previous) {
        if (!m_tabs.contains(tab))
            tab->deleteLater();
    }
}

void AppState::appendTab(EditorTab *tab)
{
    m_tabs.append(tab);
    Q_EMIT tabsChanged();
}

// The position must be valid. The active id is left untouched even when it names the removed tab,
// so callers follow up with activateAfterRemoval.
void AppState::removeTabAt(qsizetype position)
{
    EditorTab *tab = m_tabs.takeAt(position);
    Q_EMIT tabsChanged();
    tab->deleteLater();
}

qsizetype AppState::positionOf(const QUuid &tabID) const
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i)->id() == tabID)
            return i;
    }
    return -1;
}

// Finds the tab already showing a note or file, which is how openNote and openFile avoid opening a
// second one. Gives -1 when there is none.
qsizetype AppState::positionOf(const TabSource &source) const
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i)->source() == source)
            return i;
    }
    return -1;
}

// Changes the id alone and loads no text: a caller that wants the tab's document on screen calls
// loadCurrent afterwards.
void AppState::setActiveTabID(const std::optional<QUuid> &id)
{
    notifyingAssign(*this, m_activeTabID, id, &AppState::activeTabIDChanged);
}

// The order matters: the flush and the rename work on the active tab, so both must run before the
// id changes, and the load must run after it.
void AppState::activateTab(const QUuid &tabID)
{
    if (m_activeTabID == tabID || positionOf(tabID) < 0)
        return;
    // The unsaved text exists only in the editor, so a failed write cancels the switch. A tab just
    // appended by openNote or openFile then stays in the list without becoming active.
    if (!m_document->flushBeforeLeaving())
        return;
    renameActiveNoteIfNeeded();
    setActiveTabID(tabID);
    m_document->loadCurrent();
    persistSession();
}

void AppState::openNote(const QUuid &noteID)
{
    const TabSource source = TabSource::note(noteID);
    if (const qsizetype position = positionOf(source); position >= 0) {
        activateTab(m_tabs.at(position)->id());
        return;
    }
    const auto note = m_store->note(noteID);
    if (!note)
        return;
    EditorTab *tab = makeTab(source, note->title);
    appendTab(tab);
    activateTab(tab->id());
}

void AppState::openFile(const QString &url)
{
    // Tabs are compared by source, so the path is brought to one standard form before the search.
    const QString path = FilePath::standardized(url);
    const TabSource source = TabSource::file(path);
    if (const qsizetype position = positionOf(source); position >= 0) {
        activateTab(m_tabs.at(position)->id());
        return;
    }
    // A FIFO or a device would block the reader, and a folder is no text.
    if (QFileInfo::exists(path) && !DocumentReader::isRegularFile(path)) {
        showNotice(tr("Не удалось открыть «%1»: это не обычный файл").arg(QFileInfo(path).fileName()));
        return;
    }
    // A size that cannot be determined counts as 0 and passes. A path that does not exist also
    // skips the check above, so it still gets a tab.
    if (m_document->isTooLargeToOpen(DocumentReader::sizeOf(path).value_or(0))) {
        m_document->refuseTooLargeToOpen(path);
        return;
    }
    StaleTemporaries::removeIn(QFileInfo(path).absolutePath());
    EditorTab *tab = makeTab(source, QFileInfo(path).fileName());
    appendTab(tab);
    activateTab(tab->id());
}

void AppState::openFilePanel()
{
    // The flag is shared with changeNotesFolder, so only one of the two panels can be open at a
    // time.
    if (!d->m_openPanel || d->m_panelOpen)
        return;
    // The state may be destroyed while the panel runs. Its members, including the flag, may be
    // touched again only after this pointer has been checked.
    QPointer<AppState> alive(this);
    d->m_panelOpen = true;
    const QStringList chosen = d->m_openPanel({true, false, true, QString()});
    if (!alive)
        return;
    d->m_panelOpen = false;
    for (const QString &path : chosen)
        openFile(path);
}

// The note is created in the folder of the active note, or with no folder given when the active
// tab shows a file or its note is no longer in the store.
void AppState::newTab()
{
    std::optional<QString> folder;
    if (const auto noteID = selectedNoteID()) {
        if (const auto note = m_store->note(*noteID))
            folder = note->folder;
    }
    openNote(m_store->createNote(folder).id);
}

void AppState::cycleTab(int step)
{
    const qsizetype n = m_tabs.size();
    if (n < 2 || !m_activeTabID)
        return;
    const qsizetype i = positionOf(*m_activeTabID);
    if (i < 0)
        return;
    // The remainder of a negative number is negative in C++, hence the added n. With three tabs,
    // stepping by -1 from position 0 gives (-1 + 3) % 3 = 2, the last tab.
    const qsizetype target = ((i + step) % n + n) % n;
    activateTab(m_tabs.at(target)->id());
}

// The active note is judged by its text on screen, where whitespace alone counts as empty. Other
// notes are judged by size, so one holding a single newline is not empty.
bool AppState::isEmptyNote(bool wasActive, const Note &note) const
{
    // While a background load runs, or after a read that failed, the view is
    // empty whatever the note holds: only the size on record tells.
    if (wasActive && !m_document->isLoading() && !m_document->isUnread())
        return UnicodeText::trimmedWhitespaceAndNewlines(liveText()).isEmpty();
    return note.byteSize == 0;
}

// Closing the tab of an empty note also deletes the note. The check comes after the flush and the
// rename, so it uses the store's current record, and before the removal, while the tab can still
// be read.
void AppState::closeTab(const QUuid &tabID)
{
    const qsizetype position = positionOf(tabID);
    if (position < 0)
        return;
    const bool wasActive = m_activeTabID == tabID;
    if (wasActive) {
        if (!m_document->flushBeforeLeaving())
            return;
        renameActiveNoteIfNeeded();
    }
    const EditorTab &tab = *m_tabs.at(position);
    if (const auto noteID = tab.source().noteID()) {
        if (const auto note = m_store->note(*noteID); note && isEmptyNote(wasActive, *note))
            m_store->deleteNote(*note);
    }
    removeTabAt(position);
    activateAfterRemoval(position, wasActive);
    persistSession();
}

void AppState::activateAfterRemoval(qsizetype position, bool removedWasActive)
{
    if (m_tabs.isEmpty()) {
        ensureTab();
        return;
    }
    // The active tab is known by id, not by position, so removing another tab needs no adjustment.
    if (!removedWasActive)
        return;
    // The tab that moved into the gap takes over, or the new last one. Of three tabs, removing
    // position 0 activates the former second; removing position 2 gives min(2, 1) = 1, the left
    // neighbour.
    setActiveTabID(m_tabs.at(std::min(position, m_tabs.size() - 1))->id());
    m_document->loadCurrent();
}

void AppState::deleteNote(const Note &given)
{
    // The caller may pass an element of the store's own list, which the
    // deletion changes.
    const Note note = given;
    // A note the Trash refused is still there: its tab and unsaved text stay.
    if (const std::optional<QString> failure = m_store->deleteNote(note)) {
        showNotice(tr("Не удалось удалить «%1»: %2").arg(note.title, *failure));
        return;
    }
    const qsizetype position = positionOf(TabSource::note(note.id));
    if (position < 0) {
        persistSession();
        return;
    }
    const bool wasActive = m_activeTabID == m_tabs.at(position)->id();
    // Unlike closeTab, nothing is flushed here: the note has just been deleted, and its pending
    // edits go with it.
    if (wasActive)
        m_document->dropUnsavedEdits();
    removeTabAt(position);
    activateAfterRemoval(position, wasActive);
    persistSession();
}

void AppState::handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    // The old folder's notes vanish from the store when the state itself
    // changes the folder; that is no outside change.
    if (d->m_changingFolder)
        return;
    if (const auto noteID = selectedNoteID()) {
        if (removed.contains(*noteID))
            m_document->closeRemovedActiveNote(*noteID);
        else if (changed.contains(*noteID))
            m_document->reloadChangedActiveNote(*noteID);
    }
    QList<EditorTab *> kept;
    for (EditorTab *tab : std::as_const(m_tabs)) {
        const auto noteID = tab->source().noteID();
        // The active tab stays even if its note was removed, because closeRemovedActiveNote leaves
        // it open when the unsaved text could not be copied elsewhere.
        if (!noteID || !removed.contains(*noteID) || m_activeTabID == tab->id())
            kept.append(tab);
    }
    setTabs(kept);
    persistSession();
}

// Puts a single tab with a new note in place of the whole list. Both callers use it only when no
// tab is left to show.
void AppState::ensureTab()
{
    const Note note = m_store->createNote(std::nullopt);
    EditorTab *tab = makeTab(TabSource::note(note.id), note.title);
    setTabs({tab});
    setActiveTabID(tab->id());
    m_document->loadCurrent();
}

void AppState::renameActiveNoteIfNeeded()
{
    const EditorTab *active = activeTab();
    if (!active)
        return;
    const auto noteID = active->source().noteID();
    // A note that could not be read has no known title to follow.
    if (!noteID || m_document->isUnread())
        return;
    m_store->renameIfNeeded(*noteID);
    if (EditorTab *tab = activeTab()) {
        if (const auto note = m_store->note(*noteID))
            tab->setTitle(note->title);
    }
}

// True means the folder operation may go on: either the active note is not in that folder, or its
// text has been written. The write has to come first, while the note's path is still the old one.
bool AppState::flushBeforeFolderChange(const QString &folder)
{
    const std::optional<QUuid> active = selectedNoteID();
    const std::optional<Note> note = active ? m_store->note(*active) : std::nullopt;
    if (!note || note->folder != folder)
        return true;
    return m_document->flushBeforeLeaving();
}

void AppState::renameFolder(const QString &current, const QString &name)
{
    if (flushBeforeFolderChange(current))
        m_store->renameFolder(current, name);
}

void AppState::deleteFolder(const QString &name)
{
    if (!flushBeforeFolderChange(name))
        return;
    if (const std::optional<QString> failure = m_store->deleteFolder(name))
        showNotice(tr("Не удалось удалить папку «%1»: %2").arg(name, *failure));
}

void AppState::changeNotesFolder()
{
    if (!d->m_openPanel || d->m_panelOpen)
        return;
    QPointer<AppState> alive(this);
    const QString folderBefore = m_store->folderURL();
    d->m_panelOpen = true;
    const QStringList chosen = d->m_openPanel({false, true, false, tr("Выбрать папку")});
    if (!alive)
        return;
    d->m_panelOpen = false;
    // The panel's event loop let other work run; a folder changed meanwhile
    // makes the choice stale.
    if (chosen.isEmpty() || m_store->folderURL() != folderBefore)
        return;
    const QString folder = chosen.first();
    if (!m_document->flushBeforeLeaving())
        return;
    renameActiveNoteIfNeeded();
    // Saved while the store still knows the old folder's notes, since their paths are looked up
    // there.
    persistSession();
    // handleExternalChanges ignores reports while this is set, so it must cover the whole store
    // call and be cleared before the tabs are reopened.
    d->m_changingFolder = true;
    const bool adopted = m_store->setFolder(folder);
    d->m_changingFolder = false;
    if (!adopted) {
        showNotice(tr("Не удалось получить доступ к папке"));
        return;
    }
    reopenAfterFolderChange();
    showNotice(tr("Папка заметок: %1").arg(folder));
}

void AppState::resetNotesFolder()
{
    if (!m_document->flushBeforeLeaving())
        return;
    renameActiveNoteIfNeeded();
    persistSession();
    d->m_changingFolder = true;
    m_store->resetFolder();
    d->m_changingFolder = false;
    reopenAfterFolderChange();
    showNotice(tr("Папка заметок сброшена на стандартную"));
}

// File tabs survive the change and the old folder's note tabs are dropped. The first note the
// store lists becomes active; without notes the first file tab does, and without either a new note
// is created.
void AppState::reopenAfterFolderChange()
{
    QList<EditorTab *> remaining = fileTabs();
    if (!m_store->notes().isEmpty()) {
        const Note newest = m_store->notes().first();
        EditorTab *tab = makeTab(TabSource::note(newest.id), newest.title);
        remaining.prepend(tab);
        setTabs(remaining);
        setActiveTabID(tab->id());
        m_document->loadCurrent();
    } else if (remaining.isEmpty()) {
        ensureTab();
    } else {
        setTabs(remaining);
        setActiveTabID(remaining.first()->id());
        m_document->loadCurrent();
    }
    persistSession();
}

void AppState::persistSession()
{
    SessionData data;
    for (const EditorTab *tab : m_tabs) {
        SessionTab entry;
        const TabSource source = tab->source();
        if (const auto noteID = source.noteID()) {
            if (const auto note = m_store->note(*noteID))
                entry.notePath = note->url;
        } else if (const auto file = source.fileURL()) {
            entry.bookmark = Bookmark::create(*file);
        }
        // An entry is added even when its note is gone from the store and it holds no path, so
        // that entries and tab positions keep matching for the active index.
        data.tabs.append(entry);
    }
    data.activeIndex = m_activeTabID ? std::max<qsizetype>(positionOf(*m_activeTabID), 0) : 0;
    PersistedKeys::write(PersistedKey::session, data.encode());
}

// Expects an empty tab list, because the final index counts only the tabs restored here. It sets
// the active id but does not load the document.
void AppState::restoreSession()
{
    const auto stored = PersistedKeys::stored(PersistedKey::session);
    if (!stored)
        return;
    const auto data = SessionData::decode(stored->toByteArray());
    if (!data)
        return;
    qint64 skippedBeforeActive = 0;
    qsizetype restored = 0;
    for (qsizetype i = 0; i < data->tabs.size(); ++i) {
        const SessionTab &entry = data->tabs.at(i);
        EditorTab *tab = nullptr;
        if (entry.notePath) {
            // Paths from the session and from disk may spell the same name
            // composed or decomposed.
            for (const Note &note : m_store->notes()) {
                if (UnicodeText::canonicallyEqual(note.url, *entry.notePath)) {
                    tab = makeTab(TabSource::note(note.id), note.title);
                    break;
                }
            }
        } else if (entry.bookmark) {
            // Only regular files come back: a FIFO or a device would block the reader.
            const auto path = Bookmark::resolve(*entry.bookmark);
            if (path && DocumentReader::isRegularFile(*path)) {
                tab = makeTab(TabSource::file(FilePath::standardized(*path)), QFileInfo(*path).fileName());
                StaleTemporaries::removeIn(QFileInfo(*path).absolutePath());
            }
        }
        if (tab) {
            appendTab(tab);
            ++restored;
        } else if (i < data->activeIndex) {
            ++skippedBeforeActive;
        }
    }
    // With nothing restored the clamp below would have an upper bound of -1, under its lower one.
    if (restored == 0)
        return;
    // Entries lost before the active one shift it left. With active index 2 and entry 0 lost, 2 -
    // 1 = 1 still finds the same tab. If the active entry was last of three and is itself lost, 2
    // is clamped to 1.
    const qint64 index = std::clamp<qint64>(data->activeIndex - skippedBeforeActive, 0, restored - 1);
    setActiveTabID(m_tabs.at(index)->id());
}
