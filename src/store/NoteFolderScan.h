#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One listing of the notes folder: the ".txt" files (any letter case) in the
// root and in each folder directly inside it, with their dates and sizes.
// Hidden entries and deeper folders are left out, and so are files and
// folders whose names are not valid UTF-8: no text names them, so they could
// be neither opened, written nor told apart again. Only regular files, also
// when reached through a symbolic link, are notes, so a FIFO, socket or
// device is never opened; only real folders (not links) are subfolders.
// The writer's stale temporaries met on the way are removed.
namespace NoteFolderScan {

struct File
{
    QString url; // the root's path + "/" [+ subfolder + "/"] + name
    QDateTime modifiedAt;
    qint64 size = 0;
    std::optional<QString> folder; // none for the root
    std::optional<QString> head;   // decoded as NoteNaming::readHead does; only when asked for
};

struct Listing
{
    QList<File> files; // in listing order
    QHash<QString, qsizetype> indexByURL;
    QStringList folders; // in listing order
    // Subfolders that exist but could not be listed: their notes are unknown,
    // not gone.
    QSet<QString> unreadableFolders;
    // Notes and folders left out because their names are not UTF-8, as
    // paths with U+FFFD for the bytes that are not, for the log.
    QStringList undecodablePaths;
};

// Reads the first `headBytes` of every file for which `wantsHead` holds,
// while its folder is open.
using HeadFilter = std::function<bool(const File &)>;

// Nothing when the root exists but could not be listed (an I/O error, too
// many open files). A root that is gone, or is not a folder, lists empty.
std::optional<Listing> list(const QString &root, const HeadFilter &wantsHead, qsizetype headBytes);

} // namespace NoteFolderScan
