#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One note file as the store last saw it. The id is made fresh whenever the
// store builds a record and is never written to disk; from one run to the
// next a note is known by its file's path.
struct Note
{
    QUuid id;
    QString url;     // absolute path of the ".txt" file
    QString title;   // "Untitled" for a note without text
    QString preview; // the text after the title, on one line; may be empty
    // The file's modification date as last scanned, or the moment of the
    // program's own last write to it; the notes list is newest first by it.
    QDateTime modifiedAt;
    // The file's size as last scanned, or the bytes the program last wrote.
    qint64 byteSize = 0;
    std::optional<QString> folder; // the subfolder's name; none for the root

    // Titles, previews and folder names compare as texts, so canonically
    // equivalent spellings are equal; the path compares byte for byte.
    bool operator==(const Note &other) const;
};

size_t qHash(const Note &note, size_t seed = 0) noexcept;

// A fresh random (version 4) id. Drawn from the securely seeded generator
// rather than the system's entropy source, which a scan that builds ten
// thousand records at once would wait on.
QUuid freshNoteID();
