#pragma once

#include "platform/FileIdentity.h"
#include "store/TextFileReader.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a document's file. Pure functions of a path: they run on the main
// thread for small files and on a worker for large ones.
namespace DocumentReader {

// The file's size attribute (links followed), or nothing when it cannot be read.
std::optional<qint64> sizeOf(const QString &path);

// Whether the path names a regular file (links followed). A FIFO or a device
// would block a reader or never end.
bool isRegularFile(const QString &path);

// All bytes of a regular file; nothing for anything else or on failure. The
// type is checked on the opened descriptor, so a file swapped for a FIFO
// after a check cannot block the reader.
std::optional<QByteArray> readRegularFile(const QString &path);

// What a document with nothing to read shows: empty, "UTF-8", "LF".
TextFileReader::Result emptyResult();

struct Loaded
{
    TextFileReader::Result result;
    // The version of the file that was read; none when nothing was read.
    std::optional<FileIdentity> identity;
    // Why a file that is there could not be read (no permission, an I/O
    // error, not a regular file); none when it was read or nothing is there.
    std::optional<QString> failure;
};

// Reads and decodes; the empty result when nothing is there or the file
// cannot be read, the latter with the reason.
Loaded load(const QString &path);

} // namespace DocumentReader
