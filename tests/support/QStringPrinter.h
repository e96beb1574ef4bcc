#pragma once

#include <QString>

#include <ostream>

// Failed expectations show texts as UTF-8 instead of as arrays of units.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
