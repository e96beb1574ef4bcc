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

// C source of `length` units.
inline QString cSource(qsizetype length)
{
    const QString lines = QStringLiteral(
        "#include <stdio.h>\n"
        "/* The sum of a list, with a running total. */\n"
        "static int sum(const int *values, int count) {\n"
        "    int total = 0; // running\n"
        "    for (int i = 0; i < count; ++i) total += values[i] * 0x10;\n"
        "    printf(\"%d\\n\", total);\n"
        "    return total;\n"
        "}\n");
    return repeatedToLength(lines, length);
}
