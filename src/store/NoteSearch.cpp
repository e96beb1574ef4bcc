#include "NoteSearch.h"

#include "TextFileReader.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Below this code point the lower-case form of most characters comes from a
// table; beyond it, and for the few characters flagged in the table, the
// general case mapping and normalisation of QString take over.
constexpr char16_t tableEnd = 0x530;
constexpr quint32 needsGeneralPath = 1u << 16;

// A character may take the table path when it is already in composed form,
// combines with nothing before it, and lowers to one such character: then a
// text made only of these characters is composed once lowered, so it needs
// no normalisation pass. Built from Qt's own character data.
std::array<quint32, tableEnd> makeLowerTable()
{
    std::array<quint32, tableEnd> table {};
    for (char16_t c = 0; c < tableEnd; ++c) {
        const QString single {QChar(c)};
        const QString lower = single.toLower();
        const bool simple = lower.size() == 1 && lower.front().unicode() < tableEnd
            && QChar(c).combiningClass() == 0 && lower.front().combiningClass() == 0
            && single.normalized(QString::NormalizationForm_C) == single
            && lower.normalized(QString::NormalizationForm_C) == lower;
        table[c] = simple ? lower.front().unicode() : (c | needsGeneralPath);
    }
    return table;
}

// Most notes are mostly ASCII; this loop vectorises.
bool lowerAscii(char16_t *data, qsizetype size)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        seen |= c;
        data[i] = static_cast<char16_t>(c - u'A') < 26 ? static_cast<char16_t>(c + 32) : c;
    }
    return seen < 0x80;
}

bool lowerWithTable(char16_t *data, qsizetype size)
{
    static const std::array<quint32, tableEnd> table = makeLowerTable();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c < 0x80)
            continue;
        if (c >= tableEnd)
            return false;
        const quint32 entry = table[c];
        if (entry & needsGeneralPath)
            return false;
        data[i] = static_cast<char16_t>(entry);
    }
    return true;
}

// Reads a note file for the search: only regular files (a pipe or a device
// named like a note could block or never end), only up to the size seen
// when the file was opened, so a file that grows meanwhile cannot keep the
// pass reading.
std::optional<QByteArray> readForSearch(const QString &path, qint64 sizeLimit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0;
    if ((sized && (!S_ISREG(status.st_mode) || status.st_size > sizeLimit))) {
        ::close(fd);
        return std::nullopt;
    }
    const qint64 budget = sized ? status.st_size : sizeLimit;
    QByteArray bytes(budget, Qt::Uninitialized);
    qint64 got = 0;
    while (got < budget) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(budget - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

bool isQueryBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

namespace NoteSearch {

QString trimmedQuery(const QString &typed)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && isQueryBlank(typed.at(start)))
        ++start;
    while (end > start && isQueryBlank(typed.at(end - 1)))
        --end;
    return typed.sliced(start, end - start);
}

QString folded(QString text)
{
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    if (lowerAscii(data, text.size()) || lowerWithTable(data, text.size()))
        return text;
    // Lowering is idempotent, so the characters already lowered above are
    // lowered again harmlessly.
    return text.toLower().normalized(QString::NormalizationForm_C);
}

bool contains(QStringView text, QStringView needle)
{
    if (needle.isEmpty())
        return true;
    const qsizetype lastStart = text.size() - needle.size();
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    const QStringView starts = text.first(std::max<qsizetype>(lastStart + 1, 0));
    for (qsizetype from = 0; from <= lastStart;) {
        const qsizetype at = starts.indexOf(first, from);
        if (at < 0)
            return false;
        if (text.sliced(at + 1, rest.size()) == rest)
            return true;
        from = at + 1;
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
