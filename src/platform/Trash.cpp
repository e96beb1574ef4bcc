#include "Trash.h"

#include "FileOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Trash", text);
}

// When Qt cannot set up the Trash in the user's data folder it "trashes"
// into files/ and info/ of the working folder and reports success with a
// relative path. Bring the item back to where the user left it and drop the
// record Qt wrote for it.
QString undoStrayMove(const QString &original, const QString &strayPath)
{
    const QDir working = QDir::current();
    const QString stray = QDir::cleanPath(working.absoluteFilePath(strayPath));
    const QString name = QFileInfo(stray).fileName();
    const QString reason = tr("не удалось переместить «%1» в Корзину: нет папки Корзины").arg(QFileInfo(original).fileName());
    if (FileOperations::move(stray, original))
        return reason + u"; " + tr("файл остался в «%1»").arg(stray);
    const QString filesFolder = QFileInfo(stray).absolutePath();
    const QString infoFolder = QFileInfo(filesFolder).absolutePath() + u"/info";
    QFile::remove(infoFolder + u'/' + name + u".trashinfo");
    // rmdir removes nothing but a folder that is already empty.
    working.rmdir(filesFolder);
    working.rmdir(infoFolder);
    return reason;
}

} // namespace

namespace Trash {

std::optional<QString> moveToTrash(const QString &path)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile item(path);
    if (!item.moveToTrash())
        return tr("не удалось переместить «%1» в Корзину: %2").arg(QFileInfo(path).fileName(), item.errorString());
    const QString inTrash = item.fileName();
    if (QDir::isAbsolutePath(inTrash))
        return std::nullopt;
    return undoStrayMove(path, inTrash);
}

} // namespace Trash
