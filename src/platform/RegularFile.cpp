/*
 * Opens first and inspects afterwards: fstat looks at the descriptor already held, so the type,
 * size, permissions and identity all describe the very file that read() will use. The object owns
 * that descriptor and closes it when destroyed.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<RegularFile> RegularFile::open(const QString &path)
{
    return openAt(AT_FDCWD, QFile::encodeName(path).constData());
}

std::optional<RegularFile> RegularFile::openAt(int directory, const char *name)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int descriptor = ::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISREG(status.st_mode) ? errno : EINVAL;
        ::close(descriptor);
        // Set after close(), which may change errno itself.
        errno = error;
        return std::nullopt;
    }
    return RegularFile(descriptor, status);
}

RegularFile::RegularFile(int descriptor, const struct stat &status)
    : m_descriptor(descriptor)
    , m_size(status.st_size)
    , m_permissions(status.st_mode & 07777)
    , m_identity(FileIdentity::of(status))
{
}

// The source is left with -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_size(other.m_size)
    , m_permissions(other.m_permissions)
    , m_identity(other.m_identity)
{
}

RegularFile::~RegularFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<QByteArray> RegularFile::read(qint64 limit)
{
    // Room for the whole file and one byte more, so that a file that did not
    // change ends with a read of 0 and needs no second buffer.
    QByteArray bytes(qMin(limit, m_size + 1), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < limit) {
        // Reached when the file holds more than its recorded size. A size of 0 starts with one
        // byte and grows to 2, 4, 8, never past the limit.
        if (filled == bytes.size())
            bytes.resize(qMin(limit, bytes.size() * 2));
        const ssize_t count =
            ::read(m_descriptor, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}
