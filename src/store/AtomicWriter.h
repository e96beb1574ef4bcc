#pragma once

#include "platform/FileIdentity.h"

#include <QString>

#include <optional>

// Every byte the program writes into a user's text file goes through here:
// UTF-8 without a byte-order mark, LF or CR LF, and never a half-written file.
namespace AtomicWriter {

// What a write is told of the version of the file it replaces, and tells of
// the version it makes.
struct Versions
{
    // With `checkBasis`: the version the text was based on (none when no file
    // was there). When a file is found at the target just before it would be
    // replaced and it is not that version, another program wrote it: the
    // write stops, leaving that file alone, and sets `changedOutside`. A
    // target that is gone is written anew.
    bool checkBasis = false;
    std::optional<FileIdentity> basis;
    bool changedOutside = false;
    // After success: the version just written.
    FileIdentity written;
};

// Writes `text` (line breaks as LF; as CR LF when `crlf`) to `path`. The bytes
// go to a hidden temporary file in the same folder, reach the disk, and
// replace the target in one rename; the folder is synced after it, so that a
// crash or power loss at any moment leaves either the old or the new file.
// An existing target keeps its permission bits and owner. Returns the
// failure's description, readable by a user, or nothing on success.
// Stateless: safe to call from any thread.
[[nodiscard]] std::optional<QString> write(const QString &text, const QString &path, bool crlf,
                                           Versions *versions = nullptr);

// Lets a test make the final rename fail, to show that an interrupted write
// leaves the old file whole. Returns the function it replaced.
namespace testing {
using RenameFunction = int (*)(const char *from, const char *to);
RenameFunction setRenameFunction(RenameFunction rename);
} // namespace testing

} // namespace AtomicWriter
