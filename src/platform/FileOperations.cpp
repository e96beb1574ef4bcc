#include "FileOperations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString failure(const char *what, const QString &from, const QString &to, int error)
{
    return QCoreApplication::translate("FileOperations", what)
        .arg(QFileInfo(from).fileName(), QFileInfo(to).fileName(), QString::fromLocal8Bit(std::strerror(error)));
}

QString moveFailure(const QString &from, const QString &to, int error)
{
    return failure("не удалось переместить «%1» в «%2»: %3", from, to, error);
}

// For file systems that cannot rename without replacing: a hard link fails
// when the name is taken, atomically, and the source name is dropped only
// once the data has its new name.
std::optional<QString> moveByLink(const QByteArray &source, const QByteArray &target, const QString &from,
                                  const QString &to)
{
    if (::link(source.constData(), target.constData()) != 0)
        return moveFailure(from, to, errno);
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return moveFailure(from, to, error);
    }
    return std::nullopt;
}

// Folders cannot be hard-linked. A plain rename can replace only an empty
// folder, never a file or a folder with something in it, so what is at stake
// in the moment after the check is at most an empty folder.
std::optional<QString> moveFolderAfterCheck(const QByteArray &source, const QByteArray &target, const QString &from,
                                            const QString &to)
{
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0)
        return moveFailure(from, to, EEXIST);
    if (::rename(source.constData(), target.constData()) != 0)
        return moveFailure(from, to, errno);
    return std::nullopt;
}

bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool copyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(out, buffer, got))
            return false;
    }
}

} // namespace

namespace FileOperations {

std::optional<QString> move(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS)
        return moveFailure(from, to, errno);

    struct stat status {};
    if (::lstat(source.constData(), &status) != 0)
        return moveFailure(from, to, errno);
    return S_ISDIR(status.st_mode) ? moveFolderAfterCheck(source, target, from, to)
                                   : moveByLink(source, target, from, to);
}

std::optional<QString> copy(const QString &from, const QString &to)
{
    const char *what = "не удалось скопировать «%1» в «%2»: %3";
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failure(what, from, to, errno);
    struct stat status {};
    const int statError = ::fstat(in, &status) != 0 ? errno : (S_ISREG(status.st_mode) ? 0 : EINVAL);
    if (statError != 0) {
        ::close(in);
        return failure(what, from, to, statError);
    }
    const QByteArray target = QFile::encodeName(to);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failure(what, from, to, error);
    }
    const bool copied = copyBytes(in, out);
    int error = copied ? 0 : errno;
    ::close(in);
    if (::close(out) != 0 && copied)
        error = errno;
    if (error == 0)
        return std::nullopt;
    // Only the half-written copy this call created is removed.
    ::unlink(target.constData());
    return failure(what, from, to, error);
}

} // namespace FileOperations
