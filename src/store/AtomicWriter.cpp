#include "AtomicWriter.h"

#include "platform/FilePath.h"
#include "platform/PosixIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<AtomicWriter::testing::RenameFunction> renameFunction = &::rename;

QString tr(const char *text)
{
    return QCoreApplication::translate("AtomicWriter", text);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString failure(const char *what, const QString &name, int error)
{
    return tr(what).arg(name, systemError(error));
}

// Encodes a slice of the text as UTF-8, with CR LF breaks when asked.
QByteArray encoded(QStringView text, bool crlf)
{
    QByteArray bytes = text.toUtf8();
    if (crlf && bytes.contains('\n'))
        bytes.replace("\n", "\r\n");
    return bytes;
}

// As many links as the system itself follows in one path.
constexpr int maximumLinks = 40;

// The file the bytes belong to: a symbolic link is written through, so that
// the link keeps pointing at the one file that holds the text. Nothing for a
// longer chain (or a loop), which the system would refuse too: replacing its
// last link would cut the chain.
std::optional<QString> resolvedTarget(const QString &path)
{
    QString target = FilePath::standardized(path);
    for (int hops = 0; hops < maximumLinks; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return target;
        target = QDir::cleanPath(info.symLinkTarget());
    }
    if (QFileInfo(target).isSymLink())
        return std::nullopt;
    return target;
}

// Encodes and writes the text slice by slice, starting the disk write-back of
// each slice while the next one is encoded, so that the final sync has little
// left to wait for. A slice never ends between the two halves of a surrogate
// pair.
bool writeText(int fd, const QString &text, bool crlf)
{
    constexpr qsizetype sliceLength = 1 << 20;
    off_t offset = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = qMin(text.size(), start + sliceLength);
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            --end;
        const QByteArray bytes = encoded(QStringView(text).sliced(start, end - start), crlf);
        if (!PosixIO::writeAll(fd, bytes))
            return false;
        ::sync_file_range(fd, offset, bytes.size(), SYNC_FILE_RANGE_WRITE);
        offset += bytes.size();
        start = end;
    }
    return true;
}

std::optional<QString> writeReplacing(const QString &text, bool crlf, const QString &target,
                                     const struct stat *existing, AtomicWriter::Versions *versions)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    const QString name = info.fileName();
    // An existing file is replaced through ".mv-<UUID>.tmp"; a new one through
    // a hidden name of its own, so that no ".mv-" file ever appears for it.
    // That name must itself fit the file system, also for the longest target
    // name it takes.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString hidden = existing ? QString(u".mv-" + uuid + u".tmp")
                              : QString(u'.' + name + u'.' + uuid.left(8) + u".new");
    if (QFile::encodeName(hidden).size() > NAME_MAX)
        hidden = u'.' + uuid + u".new";
    const QByteArray temporaryPath = QFile::encodeName(folder + u'/' + hidden);

    // The temporary is made and removed through the folder's descriptor: when
    // another program renames the folder meanwhile, the leftover is still
    // found where it was made.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return failure("папка файла «%1» недоступна: %2", name, errno);
    const QByteArray hiddenName = QFile::encodeName(hidden);
    const mode_t mode = existing ? (existing->st_mode & 07777) : 0666;
    const int fd = ::openat(folderFd, hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            existing ? 0600 : mode);
    if (fd < 0) {
        const int error = errno;
        ::close(folderFd);
        return failure("не удалось создать временный файл рядом с «%1»: %2", name, error);
    }

    const auto dropTemporary = [&] {
        ::unlinkat(folderFd, hiddenName.constData(), 0);
        ::close(folderFd);
    };
    const auto removeTemporary = [&](const char *what, int error) {
        dropTemporary();
        return failure(what, name, error);
    };
    const auto abandon = [&](const char *what) {
        const int error = errno;
        ::close(fd);
        return removeTemporary(what, error);
    };
    if (!writeText(fd, text, crlf))
        return abandon("не удалось записать «%1»: %2");
    if (existing) {
        // The owner may not be ours to give; the mode always is.
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0) { }
        if (::fchmod(fd, mode) != 0)
            return abandon("не удалось задать права файла «%1»: %2");
    }
    if (::fdatasync(fd) != 0)
        return abandon("не удалось записать «%1» на диск: %2");
    // The rename keeps the inode and the date, so this is what the target
    // will be; taken from the descriptor, no other program's write can slip in.
    struct stat status {};
    if (versions && ::fstat(fd, &status) != 0)
        return abandon("не удалось записать «%1»: %2");
    if (::close(fd) != 0)
        return removeTemporary("не удалось записать «%1»: %2", errno);
    // As late as it can be: the file found now is the one the rename replaces.
    if (versions && versions->checkBasis) {
        struct stat found {};
        const bool present = ::stat(QFile::encodeName(target).constData(), &found) == 0;
        if (present && (!versions->basis || FileIdentity::of(found) != *versions->basis)) {
            versions->changedOutside = true;
            dropTemporary();
            return tr("«%1» изменён другой программой").arg(name);
        }
    }
    if (renameFunction.load()(temporaryPath.constData(), QFile::encodeName(target).constData()) != 0)
        return removeTemporary("не удалось заменить «%1»: %2", errno);
    // Makes the rename itself durable: without it a power loss may bring back
    // the old name after the new content reached the disk.
    ::fsync(folderFd);
    ::close(folderFd);
    if (versions)
        versions->written = FileIdentity::of(status);
    return std::nullopt;
}

} // namespace

namespace AtomicWriter {

std::optional<QString> write(const QString &text, const QString &path, bool crlf, Versions *versions)
{
    const std::optional<QString> resolved = resolvedTarget(path);
    if (!resolved)
        return failure("не удалось записать «%1»: %2", QFileInfo(path).fileName(), ELOOP);
    const QString &target = *resolved;
    const QString name = QFileInfo(target).fileName();
    const QString folder = QFileInfo(target).absolutePath();

    struct stat folderStatus {};
    if (::stat(QFile::encodeName(folder).constData(), &folderStatus) != 0)
        return failure("папка файла «%1» недоступна: %2", name, errno);
    if (!S_ISDIR(folderStatus.st_mode))
        return failure("путь к файлу «%1» ведёт не в папку: %2", name, ENOTDIR);

    struct stat targetStatus {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &targetStatus) == 0;
    if (exists && S_ISDIR(targetStatus.st_mode))
        return failure("«%1» — это папка: %2", name, EISDIR);

    return writeReplacing(text, crlf, target, exists ? &targetStatus : nullptr, versions);
}

namespace testing {

RenameFunction setRenameFunction(RenameFunction rename)
{
    return renameFunction.exchange(rename);
}

} // namespace testing

} // namespace AtomicWriter
