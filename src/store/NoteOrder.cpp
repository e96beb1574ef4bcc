/*
 * Sorts in place: notes by a strict date comparison, folder names by the order that StandardOrder
 * defines.
 */
#include "NoteOrder.h"

#include "StandardOrder.h"

#include <algorithm>

namespace NoteOrder {

void sortNewestFirst(QList<Note> &notes)
{
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.modifiedAt > b.modifiedAt; });
}

void sortFolders(QStringList &folders)
{
    StandardOrder::sort(folders);
}

} // namespace NoteOrder
