/*
 * Turns a text into a file name, and reads a title and preview out of a text. sanitizeFilename()
 * makes the base name, and availableURL() adds a number and the extension until the folder holds
 * no such entry; both shorten names by whole grapheme clusters to stay within the byte limit.
 * readHead() and readHeadAt() decode just the beginning of a file, which is enough for
 * titleAndPreview().
 */
#include "NoteNaming.h"

#include <QDateTime>

#include "TextFileReader.h"
#include "UnicodeText.h"

#include "platform/Regex.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString untitled = QStringLiteral("Untitled");
const QString extension = QStringLiteral(".txt");

// Room kept in a sanitized name for " 99999".
constexpr qsizetype suffixReserve = 6;

// Drops trailing grapheme clusters until the UTF-8 form fits in `maxBytes`.
QString fittedToBytes(const QString &text, qsizetype maxBytes)
{
    if (UnicodeText::utf8Size(text, maxBytes + 1) <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    qsizetype bytes = 0;
    // `fits` is the end of the last cluster that still had room. With "éé" (two bytes each) and a
    // limit of 3, the first ends at 2 bytes, the second would make 4, so one "é" remains. If even
    // the first cluster is too long the result is empty, and both callers then use "Untitled".
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        bytes += UnicodeText::utf8Size(QStringView(text).sliced(fits, end - fits));
        if (bytes > maxBytes)
            break;
        fits = end;
    }
    return text.left(fits);
}

bool isValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call; readHeadAt() relies on that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The NFC forms of every entry's name; nothing when the folder can't be read.
std::optional<QSet<QString>> canonicalNames(const QString &folder)
{
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return std::nullopt;
    QSet<QString> names;
    errno = 0;
    while (const dirent *entry = ::readdir(directory))
        names.insert(QFile::decodeName(entry->d_name).normalized(QString::NormalizationForm_C));
    const bool failed = errno != 0;
    ::closedir(directory);
    if (failed)
        return std::nullopt;
    return names;
}

bool entryExists(const QString &path)
{
    // lstat does not follow links, so a dangling link still counts as an entry.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

namespace NoteNaming {

QString sanitizeFilename(const QString &text)
{
    static const std::optional<Regex> whitespaceRun = Regex::compile(QStringLiteral("\\s+"));
    // Cut first, as the steps after it never lengthen the text. "  ..a/b:c" becomes "  ..a-b-c",
    // then " ..a-b-c" with the run collapsed, "..a-b-c" trimmed and "a-b-c" without its dots.
    QString name = UnicodeText::graphemePrefix(text, 60);
    name.replace(u'/', u'-').replace(u':', u'-').replace(QChar(u'\0'), u'-');
    QString collapsed;
    qsizetype copied = 0;
    whitespaceRun->forEachMatch(name, [&](const Regex::Match &match) {
        collapsed += QStringView(name).sliced(copied, match.start - copied);
        collapsed += u' ';
        copied = match.end();
        return true;
    });
    collapsed += QStringView(name).sliced(copied);
    name = UnicodeText::trimmedWhitespace(collapsed);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    while (start < name.size() && name[start] == u'.') {
        finder.setPosition(start);
        const qsizetype next = finder.toNextBoundary();
        if (next != start + 1)
            break; // the dot carries combining marks: it is not a plain dot
        start = next;
    }
    // Sixty characters can still be too many bytes, since one emoji cluster may take 25. The limit
    // here is 255 - 4 - 6 = 245 bytes.
    name = fittedToBytes(name.sliced(start), maxNameBytes - extension.size() - suffixReserve);
    return name.isEmpty() ? untitled : name;
}

QString conflictCopyBaseName(const QString &baseName)
{
    // The time is written with a hyphen because sanitizeFilename() keeps ":" out of names too.
    return baseName + u" (conflict " + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"))
           + u')';
}

QString availableURL(const QString &baseName, const QString &folder)
{
    const std::optional<QSet<QString>> taken = canonicalNames(folder);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (qint64 counter = 1;; ++counter) {
        const QString suffix = counter == 1 ? QString() : u' ' + QString::number(counter);
        // The suffix is paid for before the base is cut, so the number itself is never lost: for "
        // 12" the base may take 255 - 3 - 4 = 248 bytes.
        QString base = fittedToBytes(baseName, maxNameBytes - suffix.toUtf8().size() - extension.size());
        if (base.isEmpty())
            base = untitled;
        const QString name = base + suffix + extension;
        // The exact check also guards a folder that could not be listed.
        if (entryExists(prefix + name))
            continue;
        if (taken && taken->contains(name.normalized(QString::NormalizationForm_C)))
            continue;
        return prefix + name;
    }
}

TitleAndPreview titleAndPreview(const QString &text)
{
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = UnicodeText::trimmedWhitespace(lines[i]);
        if (trimmed.isEmpty())
            continue;
        // For "\n Plan \nfirst\nsecond" the blank line is skipped, the title is "Plan" and the
        // preview "first second".
        QString rest;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            if (j > i + 1)
                rest += u' ';
            rest += lines[j];
        }
        return {UnicodeText::graphemePrefix(trimmed, 80),
                UnicodeText::graphemePrefix(UnicodeText::trimmedWhitespaceAndNewlines(rest), 80)};
    }
    return {untitled, QString()};
}

QString readHead(const QString &path, qsizetype bytes)
{
    // With AT_FDCWD a relative path starts at the working directory, and an absolute one ignores
    // the descriptor.
    return readHeadAt(AT_FDCWD, QFile::encodeName(path).constData(), bytes);
}

QString readHeadAt(int directory, const char *name, qsizetype bytes)
{
    if (bytes <= 0)
        return QString();
    std::optional<RegularFile> file = RegularFile::openAt(directory, name);
    std::optional<QByteArray> read = file ? file->read(bytes) : std::nullopt;
    if (!read || read->isEmpty())
        return QString();
    QByteArray head = std::move(*read);
    const qsizetype length = head.size();
    // Only a full read can have cut a character; a shorter one reached the end of the file. A
    // UTF-8 character has at most four bytes, so at most three are left over. If no shorter form
    // is valid either, the bytes go to the decoder uncut.
    if (length == bytes && !isValidUtf8(head)) {
        for (qsizetype drop = 1; drop <= 3 && drop < length; ++drop) {
            if (isValidUtf8(QByteArrayView(head).first(length - drop))) {
                head.truncate(length - drop);
                break;
            }
        }
    }
    return TextFileReader::decode(head).text;
}

} // namespace NoteNaming
