#pragma once

#include <QString>

// `piece` repeated and cut to exactly `length` units: sample text of a known
// size for the benchmarks.
inline QString repeatedToLength(const QString &piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}
