#include "Bookmark.h"

#include "FilePath.h"

#include <QDir>
#include <QFileInfo>

namespace Bookmark {

std::optional<QByteArray> create(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return FilePath::standardized(path).toUtf8();
}

std::optional<QString> resolve(const QByteArray &data)
{
    const QString path = QString::fromUtf8(data);
    // The system cuts a path at its first NUL, so such a path would name
    // another file than the one it spells.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(u'\0')))
        return std::nullopt;
    return QDir::cleanPath(path);
}

} // namespace Bookmark
