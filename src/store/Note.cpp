/*
 * Compares and hashes note records and makes their ids, with texts treated alike in equality and
 * hash so that equal notes hash the same.
 */
#include "Note.h"

#include "UnicodeText.h"

#include <QHashFunctions>
#include <QRandomGenerator>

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
    // The flag keeps a note in the root apart from one whose folder name is empty.
    seed = qHashMulti(seed, note.modifiedAt, note.byteSize, note.folder.has_value() ? 1 : 0);
    if (note.folder)
        seed = UnicodeText::canonicalHash(*note.folder, seed);
    return seed;
}

QUuid freshNoteID()
{
    QRandomGenerator *random = QRandomGenerator::global();
    const quint64 high = random->generate64();
    const quint64 low = random->generate64();
    // The masks set the version and variant bits and leave 122 random ones: low bits 0xABCD of the
    // first number become 0x4BCD, and a top byte 0xFF of the second becomes 0xBF.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0FFF) | 0x4000),
                 uchar(((low >> 56) & 0x3F) | 0x80), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
                 uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}
