#include "NoteSearch.h"

#include "TextFileReader.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The lower-case form of a UTF-16 unit comes from a table; a unit whose
// entry is 0 hands the whole text to the general case mapping and
// normalisation of QString (NUL among them, which is harmless).
using LowerTable = std::array<char16_t, 0x10000>;

// Characters that canonical composition may join to the character before
// them although they combine with nothing by class: the second halves of
// the two-character canonical decompositions, and the Hangul vowel and
// final jamo.
std::vector<bool> composingSecondHalves()
{
    std::vector<bool> second(0x10000, false);
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (QChar::decompositionTag(c) != QChar::Canonical)
            continue;
        const QString parts = QChar::decomposition(c);
        if (parts.size() == 2)
            second[parts.at(1).unicode()] = true;
    }
    for (char16_t c = 0x1161; c <= 0x1175; ++c)
        second[c] = true;
    for (char16_t c = 0x11A8; c <= 0x11C2; ++c)
        second[c] = true;
    return second;
}

// A unit takes the table path when it is a whole character that stays as
// it is under canonical composition, next to anything, and lowers to one
// such character: a text made only of these is composed once lowered, so
// it needs no normalisation pass. Built from Qt's own character data.
LowerTable makeLowerTable()
{
    const std::vector<bool> second = composingSecondHalves();
    auto isStable = [&second](char16_t c) {
        if (QChar::isSurrogate(c) || QChar::combiningClass(c) != 0 || second[c])
            return false;
        if (QChar::decompositionTag(c) != QChar::Canonical)
            return true;
        const QString single {QChar(c)};
        return single.normalized(QString::NormalizationForm_C) == single;
    };
    LowerTable table {};
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const QString lower = QString(QChar(unit)).toLower();
        const bool simple = isStable(unit) && lower.size() == 1 && isStable(lower.front().unicode());
        table[c] = simple ? lower.front().unicode() : 0;
    }
    return table;
}

// Many notes are all ASCII; these two loops vectorise.
bool isAscii(const char16_t *data, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i)
        seen |= data[i];
    return seen < 0x80;
}

void lowerAscii(char16_t *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        data[i] = static_cast<char16_t>(c - u'A') < 26 ? static_cast<char16_t>(c + 32) : c;
    }
}

// Branch-free, so that text mixing scripts costs no mispredictions.
bool lowerWithTable(char16_t *data, qsizetype size)
{
    static const std::unique_ptr<const LowerTable> table = std::make_unique<const LowerTable>(makeLowerTable());
    bool general = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        const char16_t lower = (*table)[c];
        general |= lower == 0;
        data[i] = lower == 0 ? c : lower;
    }
    return !general;
}

// Reads a note file for the search: only regular files (a pipe or a device
// named like a note could block or never end), only up to the size seen
// when the file was opened, so a file that grows meanwhile cannot keep the
// pass reading.
std::optional<QByteArray> readForSearch(const QString &path, qint64 sizeLimit)
{
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file || file->size() > sizeLimit)
        return std::nullopt;
    return file->read(file->size());
}

} // namespace

namespace NoteSearch {

QString folded(QString text)
{
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    if (isAscii(data, text.size())) {
        lowerAscii(data, text.size());
        return text;
    }
    if (lowerWithTable(data, text.size()))
        return text;
    // Lowering is idempotent, so the characters already lowered above are
    // lowered again harmlessly.
    return text.toLower().normalized(QString::NormalizationForm_C);
}

bool contains(QStringView text, QStringView needle)
{
    const qsizetype m = needle.size();
    if (m == 0)
        return true;
    if (m > text.size())
        return false;
    if (m == 1)
        return text.indexOf(needle.front()) >= 0;
    // Horspool's search, its shift table keyed by the low byte of a unit:
    // units that share a low byte share the smallest shift, which keeps
    // every shift safe while the table stays small.
    std::array<qsizetype, 256> shift;
    shift.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        shift[needle[i].unicode() & 0xFF] = m - 1 - i;
    const char16_t *haystack = text.utf16();
    const char16_t *pattern = needle.utf16();
    const char16_t last = pattern[m - 1];
    const size_t headBytes = static_cast<size_t>(m - 1) * sizeof(char16_t);
    for (qsizetype at = 0; at + m <= text.size();) {
        const char16_t c = haystack[at + m - 1];
        if (c == last && std::memcmp(haystack + at, pattern, headBytes) == 0)
            return true;
        at += shift[c & 0xFF];
    }
    return false;
}

QSet<QUuid> contentMatches(const QString &needle, const QList<Candidate> &candidates, qint64 sizeLimit,
                           const std::function<bool()> &isCanceled)
{
    QSet<QUuid> matches;
    for (const Candidate &candidate : candidates) {
        if (isCanceled())
            break;
        const std::optional<QByteArray> bytes = readForSearch(candidate.path, sizeLimit);
        if (!bytes)
            continue;
        if (contains(folded(TextFileReader::decode(*bytes).text), needle))
            matches.insert(candidate.id);
    }
    return matches;
}

} // namespace NoteSearch
