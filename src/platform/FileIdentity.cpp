/*
 * Condenses a file's stat result into a value that can be compared for equality.
 */
#include "FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::of(const struct stat &status)
{
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return {status.st_dev, status.st_ino, qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    struct stat status {};
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || ::stat(native.constData(), &status) != 0)
        return std::nullopt;
    return of(status);
}
