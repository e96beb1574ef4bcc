#pragma once

#include <QByteArrayView>

// Small helpers over raw descriptors, where Qt's file classes cannot be used
// (the descriptor must be synced, or created with O_EXCL beside a record).
namespace PosixIO {

// Writes every byte, going on after interrupted and partial writes. On
// failure errno says why.
bool writeAll(int fd, QByteArrayView bytes);

} // namespace PosixIO
