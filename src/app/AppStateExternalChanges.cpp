#include "AppState_p.h"

#include <QFileInfo>

void AppState::rememberActiveNote()
{
    const auto noteID = selectedNoteID();
    if (!noteID) {
        d->m_activeNote.reset();
        return;
    }
    // Once the store drops the note, the last listing is what is left of it.
    if (auto note = m_store->note(*noteID))
        d->m_activeNote = std::move(note);
    else if (d->m_activeNote && d->m_activeNote->id != *noteID)
        d->m_activeNote.reset();
}

void AppState::handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    // The old folder's notes vanish from the store when the state itself
    // changes the folder; that is no outside change.
    if (d->m_changingFolder)
        return;
    if (const auto noteID = selectedNoteID()) {
        if (removed.contains(*noteID))
            closeRemovedActiveNote(*noteID);
        else if (changed.contains(*noteID))
            reloadChangedActiveNote(*noteID);
    }
    QList<EditorTab *> kept;
    for (EditorTab *tab : std::as_const(m_tabs)) {
        const auto noteID = tab->source().noteID();
        if (!noteID || !removed.contains(*noteID) || m_activeTabID == tab->id())
            kept.append(tab);
    }
    setTabs(kept);
    persistSession();
}

void AppState::closeRemovedActiveNote(const QUuid &noteID)
{
    std::optional<QString> copy;
    if (m_isDirty && d->m_activeNote && d->m_activeNote->id == noteID) {
        d->m_writeChain.waitFor(d->m_activeNote->url);
        copy = m_store->saveConflictCopy(liveText(), *d->m_activeNote);
        if (!copy) {
            // The user's text exists nowhere else: the tab stays open with it.
            showNotice(tr("Файл заметки удалён снаружи — вашу версию сохранить не удалось, "
                          "она осталась в редакторе"));
            return;
        }
    }
    setDirty(false);
    d->m_saveTask.stop();
    closeTab(*m_activeTabID);
    if (copy)
        showNotice(tr("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                       .arg(QFileInfo(*copy).completeBaseName()));
    else
        showNotice(tr("Файл заметки удалён снаружи"));
}

void AppState::reloadChangedActiveNote(const QUuid &noteID)
{
    if (const auto note = m_store->note(noteID)) {
        // A write of the user's text still on its way lands before the file
        // is read again.
        d->m_writeChain.waitFor(note->url);
        // A file that is still what the state last read or wrote holds no
        // outside change: the report is about the state's own write, or one
        // already handled.
        if (FileIdentity::of(note->url) == d->m_documentIdentity && !d->m_documentUnread)
            return;
        if (m_isDirty && !setAsideUnsavedText(*note))
            return;
    }
    loadCurrent();
}

// The user's unsaved text goes beside the note as a conflict copy, before
// the outside version replaces it in the editor. When no copy can be
// written the text stays in the editor and its next write replaces the
// outside version, as the notice says.
bool AppState::setAsideUnsavedText(const Note &note)
{
    const auto copy = m_store->saveConflictCopy(liveText(), note);
    if (!copy) {
        acknowledgeOutsideVersion(note.url);
        return false;
    }
    showNotice(tr("Заметка изменена снаружи — ваша версия сохранена как «%1»").arg(QFileInfo(*copy).completeBaseName()));
    setDirty(false);
    if (EditorTab *tab = activeTab())
        tab->setIsDirty(false);
    d->m_saveTask.stop();
    return true;
}

void AppState::scheduleExternalFileCheck()
{
    d->m_fileCheckTask.start(d->m_thresholds.fileCheckDelay);
}

void AppState::externalFileCheck()
{
    EditorTab *tab = activeTab();
    if (!tab)
        return;
    const auto path = tab->source().fileURL();
    if (!path)
        return;
    // Events shortly after the state's own write are its own, unless the
    // file is no longer what it wrote.
    if (d->m_lastFlushAt.msecsTo(QDateTime::currentDateTimeUtc()) <= d->m_thresholds.ownWriteWindow.count()
        && FileIdentity::of(*path) == d->m_documentIdentity)
        return;
    if (!QFileInfo::exists(*path)) {
        showNotice(tr("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
        setDirty(true);
        tab->setIsDirty(true);
        return;
    }
    if (m_isDirty) {
        acknowledgeOutsideVersion(*path);
        return;
    }
    loadCurrent();
}
