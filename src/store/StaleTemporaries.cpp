/*
 * Deletes leftover temporaries after three tests in a row: the name, the file type and the time
 * since the last write. removeIn opens a folder and offers its dot entries to removeIfStale, which
 * asks isTemporaryName before touching the disk. The scan works relative to one open directory
 * descriptor, so the paths built along the way serve the log alone.
 */
#include "StaleTemporaries.h"

#include "platform/SystemLog.h"

#include <QFile>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True for an empty view too, so callers check the length first.
bool isUpperHex(QByteArrayView text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// The 36-character upper-case hyphenated form the writer makes.
bool isUuid(QByteArrayView text)
{
    if (text.size() != 36)
        return false;
    for (const qsizetype hyphen : {8, 13, 18, 23}) {
        if (text[hyphen] != '-')
            return false;
    }
    return isUpperHex(text.first(8)) && isUpperHex(text.sliced(9, 4)) && isUpperHex(text.sliced(14, 4))
        && isUpperHex(text.sliced(19, 4)) && isUpperHex(text.sliced(24));
}

} // namespace

namespace StaleTemporaries {

bool isTemporaryName(QByteArrayView name)
{
    if (name.startsWith(".mv-") && name.endsWith(".tmp"))
        return isUuid(name.sliced(4, name.size() - 8));
    if (!name.startsWith('.') || !name.endsWith(".new"))
        return false;
    const QByteArrayView stem = name.sliced(1, name.size() - 5);
    if (isUuid(stem))
        return true;
    // ".<name>.<8 hex digits>.new": a name of at least one character.
    return stem.size() >= 10 && stem[stem.size() - 9] == '.' && isUpperHex(stem.last(8));
}

bool removeIfStale(int directory, const char *name, const QString &path)
{
    if (!isTemporaryName(QByteArrayView(name)))
        return false;
    struct stat status {};
    // The link itself is examined, not its target, so a symbolic link with a matching name is no
    // regular file and stays.
    if (::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return false;
    // At 59 seconds the file stays, at 60 it goes; a modification time in the future gives a
    // negative age and also keeps it.
    if (std::time(nullptr) - status.st_mtim.tv_sec < quietAge.count())
        return false;
    if (::unlinkat(directory, name, 0) != 0)
        return false;
    SystemLog::write(u"Mossvane: removed a temporary file a broken-off write left: " + path);
    return true;
}

void removeIn(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    // On success the stream owns the descriptor and closedir closes both; only after a failure
    // must it be closed by hand.
    DIR *directory = ::fdopendir(descriptor);
    if (!directory) {
        ::close(descriptor);
        return;
    }
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent *entry = ::readdir(directory)) {
        if (entry->d_name[0] == '.')
            removeIfStale(::dirfd(directory), entry->d_name, prefix + QFile::decodeName(entry->d_name));
    }
    ::closedir(directory);
}

} // namespace StaleTemporaries
