#pragma once

#include <QString>

#include <optional>

// Moving and copying entries without ever replacing what is already at the
// target: a name taken by anyone, even between a check and the move, makes
// the operation fail instead of overwriting. Each returns the failure's
// description, readable by a user, or nothing on success.
namespace FileOperations {

// Moves a file or a folder within one file system.
[[nodiscard]] std::optional<QString> move(const QString &from, const QString &to);

// Copies a file's bytes into a new file at `to`, which must not exist yet.
[[nodiscard]] std::optional<QString> copy(const QString &from, const QString &to);

} // namespace FileOperations
