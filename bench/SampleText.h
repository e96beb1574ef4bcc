#pragma once

#include <QString>
#include <QStringList>

// `piece` repeated until the text holds at least `length` units: whole
// pieces, so that no character is cut.
inline QString repeatedToAtLeast(const QString &piece, qsizetype length)
{
    return piece.repeated((length + piece.size() - 1) / piece.size());
}

// `piece` repeated and cut to exactly `length` units: sample text of a known
// size for the benchmarks.
inline QString repeatedToLength(const QString &piece, qsizetype length)
{
    QString text = repeatedToAtLeast(piece, length);
    text.truncate(length);
    return text;
}

// A 20 MB document as notes and logs have them: lines of 70 to 90
// characters of Russian and English words, 14.7 million UTF-16 units.
inline const QString &largeDocument()
{
    static const QString text = [] {
        const QStringList words = {QStringLiteral("заметка"), QStringLiteral("line"),   QStringLiteral("редактор"),
                                   QStringLiteral("text"),    QStringLiteral("строка"), QStringLiteral("words"),
                                   QStringLiteral("быстро"),  QStringLiteral("file")};
        QString result;
        result.reserve(14'700'000);
        for (qsizetype line = 0; result.size() < 14'700'000; ++line) {
            const qsizetype start = result.size();
            const qsizetype length = 70 + line % 21;
            for (qsizetype w = line; result.size() - start < length; ++w)
                result += words.at(w % words.size()) + u' ';
            result.truncate(start + length);
            result += u'\n';
        }
        return result;
    }();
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
