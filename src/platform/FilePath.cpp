/*
 * Makes a path absolute against the current directory, then tidies it lexically.
 */
#include "FilePath.h"

#include <QDir>
#include <QFileInfo>

namespace FilePath {

QString standardized(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace FilePath
