#include "Note.h"

#include "UnicodeText.h"

#include <QHashFunctions>

bool Note::operator==(const Note &other) const
{
    return id == other.id && url == other.url && UnicodeText::canonicallyEqual(title, other.title)
           && UnicodeText::canonicallyEqual(preview, other.preview) && modifiedAt == other.modifiedAt
           && byteSize == other.byteSize && folder.has_value() == other.folder.has_value()
           && (!folder || UnicodeText::canonicallyEqual(*folder, *other.folder));
}

size_t qHash(const Note &note, size_t seed) noexcept
{
    seed = qHashMulti(seed, note.id, note.url);
    seed = UnicodeText::canonicalHash(note.title, seed);
    seed = UnicodeText::canonicalHash(note.preview, seed);
    seed = qHashMulti(seed, note.modifiedAt, note.byteSize, note.folder.has_value() ? 1 : 0);
    if (note.folder)
        seed = UnicodeText::canonicalHash(*note.folder, seed);
    return seed;
}
