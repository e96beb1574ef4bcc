#pragma once

#include <QString>

#include <optional>

// Every byte the program writes into a user's text file goes through here:
// UTF-8 without a byte-order mark, LF or CR LF, and never a half-written file.
namespace AtomicWriter {

// Writes `text` (line breaks as LF; as CR LF when `crlf`) to `path`. The bytes
// go to a hidden temporary file in the same folder, reach the disk, and
// replace the target in one rename; the folder is synced after it, so that a
// crash or power loss at any moment leaves either the old or the new file.
// An existing target keeps its permission bits and owner. Returns the
// failure's description, readable by a user, or nothing on success.
// Stateless: safe to call from any thread.
[[nodiscard]] std::optional<QString> write(const QString &text, const QString &path, bool crlf);

// Lets a test make the final rename fail, to show that an interrupted write
// leaves the old file whole. Returns the function it replaced.
namespace testing {
using RenameFunction = int (*)(const char *from, const char *to);
RenameFunction setRenameFunction(RenameFunction rename);
} // namespace testing

} // namespace AtomicWriter
