#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Remembered locations of folders and files. A bookmark is the UTF-8 bytes
// of the absolute path; access is always granted and a bookmark never goes
// stale.
namespace Bookmark {

// Nothing when the path is empty or nothing exists there.
std::optional<QByteArray> create(const QString &path);

// The absolute path the bookmark holds; nothing when the data is not a
// non-empty absolute path, or holds a NUL. Whether anything is still there is the caller's
// question.
std::optional<QString> resolve(const QByteArray &data);

} // namespace Bookmark
