#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

struct stat;

// Which version of a file is on disk: its device and inode, size and
// modification time. Taken when a document is read and when it is written,
// and compared before the next write, it tells whether another program
// changed or replaced the file meanwhile, whatever the folder's events said.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileIdentity of(const struct stat &status);
    // Of the file at `path`, links followed; nothing when nothing is there
    // or its attributes cannot be read.
    static std::optional<FileIdentity> of(const QString &path);

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
