#pragma once

#include <QString>

#include <optional>

// Deleting never unlinks: files and folders go to the user's Trash, from
// where they can be restored.
namespace Trash {

// Moves a file or a folder, with everything in it, to the Trash. Returns the
// failure's description, readable by a user, or nothing on success; after a
// failure the item is where it was.
[[nodiscard]] std::optional<QString> moveToTrash(const QString &path);

} // namespace Trash
