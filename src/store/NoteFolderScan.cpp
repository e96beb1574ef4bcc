/*
 * Lists a notes folder and its direct subfolders in one pass, building a single Listing by value.
 * The root is opened first, and listFolder reads its entries, classifies each one and either adds
 * a file or calls back to open a subfolder, which goes through listFolder again with a visitor
 * that does nothing. Entries are reached through the open folder's descriptor, so their paths are
 * built only for the results. A failure at the root discards the whole listing, while one in a
 * subfolder only marks that subfolder unreadable.
 */
#include "NoteFolderScan.h"

#include "NoteNaming.h"
#include "StaleTemporaries.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { other, note, folder };

bool hasTextExtension(const char *name)
{
    const size_t length = std::strlen(name);
    return length > 4 && ::strcasecmp(name + length - 4, ".txt") == 0;
}

// lstat for the folder test, so that a link to a folder is no subfolder;
// stat for the note test, so that a link to a regular file is a note.
Kind classify(int directory, const dirent &entry, bool foldersAllowed, struct stat &status)
{
    // Some file systems report DT_UNKNOWN for every entry, so such an entry is left for fstatat to
    // decide.
    const bool maybeFolder = foldersAllowed && (entry.d_type == DT_DIR || entry.d_type == DT_UNKNOWN);
    const bool maybeNote = hasTextExtension(entry.d_name);
    if (!maybeFolder && !maybeNote)
        return Kind::other;
    if (::fstatat(directory, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::other;
    // Inside a subfolder a directory gets this far only when its name ends in ".txt"; it is still
    // no note.
    if (S_ISDIR(status.st_mode))
        return foldersAllowed ? Kind::folder : Kind::other;
    if (!maybeNote)
        return Kind::other;
    // This overwrites the link's own status, so the date and size recorded later are those of the
    // target.
    if (S_ISLNK(status.st_mode) && ::fstatat(directory, entry.d_name, &status, 0) != 0)
        return Kind::other;
    return S_ISREG(status.st_mode) ? Kind::note : Kind::other;
}

QDateTime modificationDate(const struct stat &status)
{
    // Fractions of a millisecond are cut off: 5 s and 123456789 ns give 5123.
    const qint64 ms = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// Holds a reference to the caller's filter, so it must not outlive the call to list.
struct HeadRequest
{
    const NoteFolderScan::HeadFilter &wanted;
    qsizetype bytes;
};

void addFile(NoteFolderScan::Listing &listing, int directory, const char *name, const QString &prefix,
             const struct stat &status, const std::optional<QString> &folder, const HeadRequest &heads)
{
    NoteFolderScan::File file {prefix + QFile::decodeName(name), modificationDate(status), qint64(status.st_size),
                               folder, std::nullopt};
    if (heads.wanted(file))
        file.head = NoteNaming::readHeadAt(directory, name, heads.bytes);
    // The size before the append is the index the new file is about to get, 0 for the first, so
    // this must come first.
    listing.indexByURL.insert(file.url, listing.files.size());
    listing.files.append(std::move(file));
}

enum class Outcome { listed, gone, failed };

// Lists one folder; `visitFolder` is called for each real subfolder (only
// at the root). The descriptor is closed before returning.
template<typename VisitFolder>
Outcome listFolder(int descriptor, const QString &prefix, const std::optional<QString> &folder,
                   const HeadRequest &heads, NoteFolderScan::Listing &listing, VisitFolder visitFolder)
{
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR *directory = ::fdopendir(descriptor);
    if (!directory) {
        ::close(descriptor);
        return Outcome::failed;
    }
    struct stat status {};
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // The loop body may set errno too, so it is cleared before every read.
        errno = 0;
        const dirent *entry = ::readdir(directory);
        if (!entry)
            break;
        if (entry->d_name[0] == '.') {
            StaleTemporaries::removeIfStale(::dirfd(directory), entry->d_name,
                                            prefix + QFile::decodeName(entry->d_name));
            continue;
        }
        const Kind kind = classify(::dirfd(directory), *entry, !folder, status);
        if (kind != Kind::other && !QByteArrayView(entry->d_name).isValidUtf8()) {
            listing.undecodablePaths.append(prefix + QString::fromUtf8(entry->d_name));
            continue;
        }
        switch (kind) {
        case Kind::note:
            addFile(listing, ::dirfd(directory), entry->d_name, prefix, status, folder, heads);
            break;
        case Kind::folder:
            visitFolder(::dirfd(directory), entry->d_name);
            break;
        case Kind::other:
            break;
        }
    }
    // Read before closedir, which may change errno.
    const bool failed = errno != 0;
    ::closedir(directory);
    return failed ? Outcome::failed : Outcome::listed;
}

Outcome openFailure()
{
    return errno == ENOENT || errno == ENOTDIR ? Outcome::gone : Outcome::failed;
}

} // namespace

namespace NoteFolderScan {

std::optional<Listing> list(const QString &root, const HeadFilter &wantsHead, qsizetype headBytes)
{
    const HeadRequest heads {wantsHead, headBytes};
    Listing listing;
    const int rootDescriptor = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootDescriptor < 0)
        return openFailure() == Outcome::gone ? std::optional<Listing>(listing) : std::nullopt;
    const QString rootPrefix = root.endsWith(u'/') ? root : root + u'/';
    const auto visitFolder = [&](int parent, const char *rawName) {
        const QString name = QFile::decodeName(rawName);
        // O_NOFOLLOW keeps out a link that took the folder's place after it was classified.
        const int descriptor = ::openat(parent, rawName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) {
            if (openFailure() == Outcome::gone)
                return;
            listing.folders.append(name);
            listing.unreadableFolders.insert(name);
            return;
        }
        listing.folders.append(name);
        // Files added before a failure stay in the listing, so an unreadable folder may still have
        // some.
        if (listFolder(descriptor, rootPrefix + name + u'/', name, heads, listing, [](int, const char *) {})
            == Outcome::failed)
            listing.unreadableFolders.insert(name);
    };
    if (listFolder(rootDescriptor, rootPrefix, std::nullopt, heads, listing, visitFolder) == Outcome::failed)
        return std::nullopt;
    return listing;
}

} // namespace NoteFolderScan

