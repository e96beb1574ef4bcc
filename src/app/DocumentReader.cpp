#include "DocumentReader.h"

#include "platform/RegularFile.h"

#include <QFile>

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

TextFileReader::Result load(const QString &path)
{
    const auto bytes = readRegularFile(path);
    return bytes ? TextFileReader::decode(*bytes) : emptyResult();
}

} // namespace DocumentReader
