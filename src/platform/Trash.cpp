#include "Trash.h"

#include "FileOperations.h"
#include "FilePath.h"
#include "PosixIO.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The freedesktop.org Trash, done here rather than by QFile::moveToTrash:
// Qt 6.4 retries for ever when the record of a trashed item cannot be
// created (a name near the file system's limit, a full disk), and without
// a data folder it "trashes" into the working folder.
namespace {

const QString infoSuffix = QStringLiteral(".trashinfo");

QString failure(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("Trash", "не удалось переместить «%1» в Корзину: %2")
        .arg(QFileInfo(path).fileName(), reason);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new folder of the Trash is the user's alone; one that exists must be a
// real folder.
bool ensureFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return true;
    struct stat status {};
    return errno == EEXIST && ::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct TrashFolder
{
    QString path;   // holds files/ and info/
    QString topdir; // a Trash at the top of another file system records paths relative to it
};

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// The Trash in the user's data folder takes what lies on its file system;
// anything else goes to the Trash at the top of its own file system: the
// shared ".Trash/<uid>" when the administrator made ".Trash" (a real folder
// with the sticky bit), else ".Trash-<uid>". Moving across file systems
// would be a copy, which the Trash never makes.
std::optional<TrashFolder> trashFolderFor(const QString &item)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(dataHome);
    const QString parent = QFileInfo(item).absolutePath();
    const std::optional<dev_t> itemDevice = deviceOf(parent);
    if (!itemDevice)
        return std::nullopt;
    // A data folder that cannot be made still belongs to the home's file
    // system: what lies there must fail, not go to another Trash.
    std::optional<dev_t> homeDevice = deviceOf(dataHome);
    if (!homeDevice)
        homeDevice = deviceOf(QDir::homePath());
    if (homeDevice == itemDevice) {
        const QString home = dataHome + QStringLiteral("/Trash");
        return ensureFolder(home) ? std::optional<TrashFolder>({home, QString()}) : std::nullopt;
    }
    const QString topdir = QStorageInfo(parent).rootPath();
    if (topdir.isEmpty())
        return std::nullopt;
    const QString uid = QString::number(::getuid());
    const QString shared = topdir + QStringLiteral("/.Trash");
    struct stat status {};
    if (::lstat(QFile::encodeName(shared).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && (status.st_mode & S_ISVTX) && ensureFolder(shared + u'/' + uid))
        return TrashFolder {shared + u'/' + uid, topdir};
    const QString own = topdir + QStringLiteral("/.Trash-") + uid;
    return ensureFolder(own) ? std::optional<TrashFolder>({own, topdir}) : std::nullopt;
}

// The name the item takes in files/, numbered after the first, its base
// cut short enough that its record's name fits as well. The record keeps
// the full path, so a shortened name restores as it was.
QString trashedName(const QFileInfo &item, int counter)
{
    const QString suffix = item.suffix();
    QString base = suffix.isEmpty() ? item.fileName() : item.completeBaseName();
    QString tail = counter == 1 ? QString() : QString(u' ' + QString::number(counter));
    if (!suffix.isEmpty())
        tail += u'.' + suffix;
    while (!base.isEmpty() && QFile::encodeName(base + tail + infoSuffix).size() > NAME_MAX)
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    return base + tail;
}

QByteArray record(const QString &item, const TrashFolder &trash)
{
    const QString path = trash.topdir.isEmpty() ? item : QDir(trash.topdir).relativeFilePath(item);
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") + "\nDeletionDate="
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
}

} // namespace

namespace Trash {

std::optional<QString> moveToTrash(const QString &path)
{
    const QFileInfo item(FilePath::standardized(path));
    struct stat status {};
    if (::lstat(QFile::encodeName(item.filePath()).constData(), &status) != 0)
        return failure(path, systemError(errno));
    const std::optional<TrashFolder> trash = trashFolderFor(item.filePath());
    const QString files = trash ? trash->path + QStringLiteral("/files") : QString();
    const QString info = trash ? trash->path + QStringLiteral("/info") : QString();
    if (!trash || !ensureFolder(files) || !ensureFolder(info))
        return failure(path, QCoreApplication::translate("Trash", "нет папки Корзины"));

    const QByteArray contents = record(item.filePath(), *trash);
    for (int counter = 1;; ++counter) {
        const QString name = trashedName(item, counter);
        if (name.isEmpty() || QFile::encodeName(name + infoSuffix).size() > NAME_MAX || counter > 100000)
            return failure(path, systemError(ENAMETOOLONG));
        struct stat taken {};
        if (::lstat(QFile::encodeName(files + u'/' + name).constData(), &taken) == 0)
            continue;
        const QByteArray recordPath = QFile::encodeName(info + u'/' + name + infoSuffix);
        const int fd = ::open(recordPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return failure(path, systemError(errno));
        const bool written = PosixIO::writeAll(fd, contents);
        const int error = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(recordPath.constData());
            return failure(path, systemError(written ? errno : error));
        }
        // A name taken since the check fails the move instead of replacing.
        if (const std::optional<QString> moveFailure = FileOperations::move(item.filePath(), files + u'/' + name)) {
            ::unlink(recordPath.constData());
            return failure(path, *moveFailure);
        }
        return std::nullopt;
    }
}

} // namespace Trash
