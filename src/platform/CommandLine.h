#pragma once

#include <QString>
#include <QStringList>

// The files named on the command line.
namespace CommandLine {

struct Files
{
    // Absolute and clean, in the order given.
    QStringList paths;
    // Names that are not valid UTF-8, with U+FFFD for the bytes that are not:
    // no text names such a file, so it could be shown but never written back
    // under its own name.
    QStringList refused;
};

// The arguments after the program's name; empty ones name nothing and are
// left out.
Files files(int argc, const char *const *argv);

} // namespace CommandLine
