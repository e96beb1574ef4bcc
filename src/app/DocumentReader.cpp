/*
 * Answers questions about a path with stat, and reads files through RegularFile. Loading opens,
 * reads and decodes in one pass, then sorts what went wrong by errno into "nothing there", which
 * is no failure, and a reason to show.
 */
#include "DocumentReader.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace DocumentReader {

std::optional<qint64> sizeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}

bool isRegularFile(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString &path)
{
    // A file that grows while it is read is read on to its end.
    std::optional<RegularFile> file = RegularFile::open(path);
    return file ? file->read() : std::nullopt;
}

TextFileReader::Result emptyResult()
{
    return {QString(), QStringLiteral("UTF-8"), QStringLiteral("LF"), false};
}

Loaded load(const QString &path)
{
    std::optional<RegularFile> file = RegularFile::open(path);
    std::optional<QByteArray> bytes;
    if (file)
        bytes = file->read();
    if (bytes)
        return {TextFileReader::decode(*bytes), file->identity(), std::nullopt};
    // Copied at once, since the calls below may overwrite errno.
    const int error = errno;
    // Only a failed open counts as an absent file; the same codes from a failed read are reported
    // as a reason. ENOTDIR means that a parent in the path is not a directory.
    if (!file && (error == ENOENT || error == ENOTDIR))
        return {emptyResult(), std::nullopt, std::nullopt};
    // RegularFile gives EINVAL for what is there but is no regular file.
    const QString reason = !file && error == EINVAL
                               ? QCoreApplication::translate("DocumentReader", "это не обычный файл")
                               : QString::fromLocal8Bit(std::strerror(error));
    return {emptyResult(), std::nullopt, reason};
}

} // namespace DocumentReader
