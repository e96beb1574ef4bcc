/*
 * Sorts the command-line arguments into standardized paths and names that cannot be decoded.
 */
#include "CommandLine.h"

#include "FilePath.h"

#include <QByteArrayView>

namespace CommandLine {

Files files(int argc, const char *const *argv)
{
    Files files;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument.isEmpty())
            continue;
        // Tested on the raw bytes, because after fromUtf8() a replaced byte looks like a genuine
        // U+FFFD in the name.
        if (!argument.isValidUtf8())
            files.refused.append(QString::fromUtf8(argument));
        else
            files.paths.append(FilePath::standardized(QString::fromUtf8(argument)));
    }
    return files;
}

} // namespace CommandLine
