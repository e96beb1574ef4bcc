/*
 * Renames and deletes note folders, first flushing the active note when it lies in that folder and
 * giving up if the flush is refused.
 */
#include "AppState_p.h"

bool AppState::flushBeforeFolderChange(const QString &folder)
{
    const std::optional<QUuid> active = selectedNoteID();
    const std::optional<Note> note = active ? m_store->note(*active) : std::nullopt;
    // Without an active note in this folder there is nothing to flush.
    if (!note || note->folder != folder)
        return true;
    return flushBeforeLeaving();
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
