#pragma once

#include <QString>

namespace FilePath {

// A file's path as the program keeps and compares it: absolute and clean,
// with symbolic links left as they are (resolving them would give one note
// two identities).
QString standardized(const QString &path);

} // namespace FilePath
