#include "OpenDocument.h"

#include "store/EditorTab.h"
#include "store/NoteStore.h"

#include <QFileInfo>

void OpenDocument::rememberActiveNote()
{
    const EditorTab *tab = m_owner.activeTab();
    const auto noteID = tab ? tab->source().noteID() : std::nullopt;
    if (!noteID) {
        m_activeNote.reset();
        return;
    }
    // Once the store drops the note, the last listing is what is left of it.
    if (auto note = m_store.note(*noteID))
        m_activeNote = std::move(note);
    else if (m_activeNote && m_activeNote->id != *noteID)
        m_activeNote.reset();
}

void OpenDocument::closeRemovedActiveNote(const QUuid &noteID)
{
    std::optional<QString> copy;
    if (m_isDirty && m_activeNote && m_activeNote->id == noteID) {
        m_writeChain.waitFor(m_activeNote->url);
        copy = m_store.saveConflictCopy(liveText(), *m_activeNote);
        if (!copy) {
            // The user's text exists nowhere else: the tab stays open with it.
            m_owner.showNotice(tr("Файл заметки удалён снаружи — вашу версию сохранить не удалось, "
                                  "она осталась в редакторе"));
            return;
        }
    }
    dropUnsavedEdits();
    m_owner.closeTab(*m_owner.activeTabID());
    if (copy)
        m_owner.showNotice(tr("Файл заметки удалён снаружи — ваша версия сохранена как «%1»")
                               .arg(QFileInfo(*copy).completeBaseName()));
    else
        m_owner.showNotice(tr("Файл заметки удалён снаружи"));
}

void OpenDocument::reloadChangedActiveNote(const QUuid &noteID)
{
    if (const auto note = m_store.note(noteID)) {
        // A write of the user's text still on its way lands before the file
        // is read again.
        m_writeChain.waitFor(note->url);
        // A file that is still what the document last read or wrote holds
        // no outside change: the report is about its own write, or one
        // already handled.
        if (FileIdentity::of(note->url) == m_documentIdentity && !m_documentUnread)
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
bool OpenDocument::setAsideUnsavedText(const Note &note)
{
    const auto copy = m_store.saveConflictCopy(liveText(), note);
    if (!copy) {
        acknowledgeOutsideVersion(note.url);
        return false;
    }
    m_owner.showNotice(tr("Заметка изменена снаружи — ваша версия сохранена как «%1»").arg(QFileInfo(*copy).completeBaseName()));
    setDirty(false);
    if (EditorTab *tab = m_owner.activeTab())
        tab->setIsDirty(false);
    m_saveTimer.stop();
    return true;
}

void OpenDocument::scheduleExternalFileCheck()
{
    m_fileCheckTimer.start(m_thresholds.fileCheckDelay);
}

void OpenDocument::externalFileCheck()
{
    EditorTab *tab = m_owner.activeTab();
    if (!tab)
        return;
    const auto path = tab->source().fileURL();
    if (!path)
        return;
    // Events shortly after the document's own write are its own, unless
    // the file is no longer what it wrote.
    if (m_lastFlushAt.msecsTo(QDateTime::currentDateTimeUtc()) <= m_thresholds.ownWriteWindow.count()
        && FileIdentity::of(*path) == m_documentIdentity)
        return;
    if (!QFileInfo::exists(*path)) {
        m_owner.showNotice(tr("Файл удалён или перемещён — текст в памяти, сохранится при следующей правке"));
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
