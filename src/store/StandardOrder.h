#pragma once

#include <QStringList>

// Ascending the way a file browser lists names: runs of digits by their
// numeric value, letter case not deciding ("File1", "file2", "file10"), also
// when the process runs in the C locale. Stable: texts that compare equal
// keep their relative order.
namespace StandardOrder {

void sort(QStringList &texts);

} // namespace StandardOrder
