#include "AppState.h"

#include <QFileInfo>

void AppState::rememberActiveNote()
{
    const auto noteID = selectedNoteID();
    if (!noteID) {
        m_activeNote.reset();
        return;
    }
    // Once the store drops the note, the last listing is what is left of it.
    if (auto note = m_store->note(*noteID))
        m_activeNote = std::move(note);
    else if (m_activeNote && m_activeNote->id != *noteID)
        m_activeNote.reset();
}

void AppState::handleExternalChanges(const QList<QUuid> &changed, const QList<QUuid> &removed)
{
    // The old folder's notes vanish from the store when the state itself
    // changes the folder; that is no outside change.
    if (m_changingFolder)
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
    if (m_isDirty && m_activeNote && m_activeNote->id == noteID) {
        m_writeChain.waitFor(m_activeNote->url);
        copy = m_store->saveConflictCopy(liveText(), *m_activeNote);
        if (!copy) {
            // The user's text exists nowhere else: the tab stays open with it.
            showNotice(tr("Файл заметки удалён снаружи — вашу версию сохранить не удалось, "
                          "она осталась в редакторе"));
            return;
        }
    }
    setDirty(false);
    m_saveTask.stop();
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
        m_writeChain.waitFor(note->url);
        if (m_isDirty) {
            const auto copy = m_store->saveConflictCopy(liveText(), *note);
            if (!copy) {
                // The user's text exists nowhere else: it stays in the editor,
                // and its next write replaces the outside version.
                showNotice(tr("Файл изменён снаружи — ваша версия будет сохранена поверх"));
                return;
            }
            showNotice(tr("Заметка изменена снаружи — ваша версия сохранена как «%1»")
                           .arg(QFileInfo(*copy).completeBaseName()));
            setDirty(false);
            if (EditorTab *tab = activeTab())
                tab->setIsDirty(false);
            m_saveTask.stop();
        }
    }
    loadCurrent();
}

void AppState::scheduleExternalFileCheck()
{
    m_fileCheckTask.start(m_thresholds.fileCheckDelay);
}

void AppState::externalFileCheck()
{
    EditorTab *tab = activeTab();
    if (!tab)
        return;
    const auto path = tab->source().fileURL();
    if (!path)
        return;
    if (m_lastFlushAt.msecsTo(QDateTime::currentDateTimeUtc()) <= m_thresholds.ownWriteWindow.count())
        return;
    if (!QFileInfo::exists(*path)) {
        showNotice(tr("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
        setDirty(true);
        tab->setIsDirty(true);
        return;
    }
    if (m_isDirty) {
        showNotice(tr("Файл изменён снаружи — ваша версия будет сохранена поверх"));
        return;
    }
    loadCurrent();
}
