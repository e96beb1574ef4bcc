#include "FileOperations.h"

#include "RegularFile.h"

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

bool copyBytes(QFile &in, QFile &out)
{
    QByteArray buffer(65536, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0 || out.write(buffer.constData(), got) != got)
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
    // A FIFO put where a file was is refused unread instead of hanging.
    const std::optional<RegularFile> source = RegularFile::open(from);
    if (!source)
        return failure(what, from, to, errno);
    QFile in;
    in.open(source->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    // O_EXCL: the copy never lands on a name someone took meanwhile.
    const QByteArray target = QFile::encodeName(to);
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, source->permissions() & 0777);
    if (fd < 0)
        return failure(what, from, to, errno);
    QFile out;
    out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    const bool copied = copyBytes(in, out);
    const int error = copied ? 0 : errno;
    out.close();
    if (copied && out.error() == QFileDevice::NoError)
        return std::nullopt;
    // Only the half-written copy this call created is removed.
    ::unlink(target.constData());
    return failure(what, from, to, error != 0 ? error : EIO);
}

} // namespace FileOperations
