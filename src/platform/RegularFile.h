#pragma once

#include "FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

// A regular file opened for reading, and only that: it is opened without
// blocking and its type is checked on the descriptor, so a FIFO, a device or
// a folder named like a text file (or swapped in after a check) is never
// read and can neither hang a reader nor feed it without end.
class RegularFile
{
public:
    // Nothing when the path cannot be opened, is not a regular file (errno
    // is then EINVAL) or its attributes cannot be read.
    static std::optional<RegularFile> open(const QString &path);
    // The same for `name` relative to the open folder `directory`.
    static std::optional<RegularFile> openAt(int directory, const char *name);

    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) = delete;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;
    ~RegularFile();

    // Size and permission bits as they were when the file was opened.
    qint64 size() const { return m_size; }
    unsigned permissions() const { return m_permissions; }
    int descriptor() const { return m_descriptor; }
    // The version of the file that was opened.
    const FileIdentity &identity() const { return m_identity; }

    // Reads on from the current position until the end of the file or
    // `limit` bytes, whichever comes first; nothing on a read error.
    std::optional<QByteArray> read(qint64 limit = std::numeric_limits<qint64>::max());

private:
    RegularFile(int descriptor, const struct stat &status);

    int m_descriptor;
    qint64 m_size;
    unsigned m_permissions;
    FileIdentity m_identity;
};
