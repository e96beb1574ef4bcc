#pragma once

#include "Note.h"

#include <QList>
#include <QStringList>

// The two orders of the notes folder. Both are stable: elements that compare
// equal keep their relative order.
namespace NoteOrder {

// Newest modifiedAt first.
void sortNewestFirst(QList<Note> &notes);

// Ascending the way a file browser lists names: digits by numeric value,
// letter case ignored ("Folder 1", "folder 2", "Folder 10"), also when the
// process runs in the C locale.
void sortFolders(QStringList &folders);

} // namespace NoteOrder
