#pragma once

#include <QString>

// How a note's file is named after its title, and how its title and preview
// are read out of its text. Lengths count user-perceived characters.
namespace NoteNaming {

// The longest file name the file systems in use accept, in UTF-8 bytes.
inline constexpr qsizetype maxNameBytes = 255;

// A safe file base name for any text, never empty: at most 60 characters,
// no "/", ":" or NUL, runs of white space as one space, no leading dots.
// Short enough that the name with a " N" suffix (up to five digits) and
// ".txt" still fits in maxNameBytes.
QString sanitizeFilename(const QString &text);

// The first free "<base>.txt", "<base> 2.txt", "<base> 3.txt", ... in
// `folder`. Any entry takes a name, also a folder or a dangling link, and
// names that differ only in composed or decomposed spelling are one name.
// A base too long for the file system loses trailing characters until the
// whole name fits. Creates and reserves nothing.
QString availableURL(const QString &baseName, const QString &folder);

// "<base> (conflict yyyy-MM-dd HH-mm)" with the local date and time now:
// the base name of a copy that keeps a text beside the file it belonged to.
QString conflictCopyBaseName(const QString &baseName);

struct TitleAndPreview
{
    QString title;   // the first non-blank line, trimmed, at most 80 characters
    QString preview; // the lines after it on one line, trimmed, at most 80
};

// From a text with LF line breaks; "Untitled" and no preview for blank text.
TitleAndPreview titleAndPreview(const QString &text);

// The decoded text of the first `bytes` bytes of a regular file, without a
// character cut in two at the end; "" on any failure and for anything but a
// regular file, which is never read (the folder scan hands over regular
// files only, so a FIFO or device is not even opened).
QString readHead(const QString &path, qsizetype bytes);

// The same for the entry `name` of the open folder `directory` (a
// descriptor, or AT_FDCWD for a path), which spares a scan the path lookup.
QString readHeadAt(int directory, const char *name, qsizetype bytes);

} // namespace NoteNaming
