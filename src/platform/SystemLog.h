#pragma once

#include <QString>

// One line to standard error and to syslog. The line is data, never a format.
namespace SystemLog {

void write(const QString &line);

} // namespace SystemLog
