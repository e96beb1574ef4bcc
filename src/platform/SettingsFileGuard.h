#pragma once

#include <QByteArray>
#include <QList>

// The settings reader turns an "@Variant(…)" value into whatever object its
// bytes claim to be, and a damaged one can claim billions of elements that it
// reserves memory for. The program writes only plain texts, numbers, yes or
// no and "@ByteArray(…)", so any other "@" value in the file is damage: it is
// taken out before the reader sees the file. The lines are split and the
// values' elements found as the reader itself does (quotes and escapes span
// lines, ";" starts a comment, "," splits a list), so nothing it would decode
// slips through.
namespace SettingsFileGuard {

struct Result
{
    QByteArray text;              // the file without the refused lines
    QList<QByteArray> refusedKeys; // as spelled in the file, in file order
};

Result withoutForeignValues(const QByteArray &ini);

} // namespace SettingsFileGuard
