/*
 * Sends each line, as UTF-8, to both standard error and syslog.
 */
#include "SystemLog.h"

#include <cstdio>

#include <syslog.h>

namespace SystemLog {

void write(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    // The fixed "%s" keeps percent signs in the line from being taken as conversions.
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
    ::syslog(LOG_NOTICE, "%s", bytes.constData());
}

} // namespace SystemLog
