/*
 * Loops over write(2) until the whole view is out, resuming where a short write ended.
 */
#include "PosixIO.h"

#include <cerrno>

#include <unistd.h>

namespace PosixIO {

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A count of 0 leaves errno unset, so EIO stands in to give the caller a reason.
            if (count == 0)
                errno = EIO;
            return false;
        }
        written += count;
    }
    return true;
}

} // namespace PosixIO
