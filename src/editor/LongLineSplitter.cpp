#include "LongLineSplitter.h"

namespace LongLineSplitter {

namespace {

// Whether a cut just before `at` would tear a character apart.
bool joinsPrevious(QStringView line, qsizetype at)
{
    const QChar c = line.at(at);
    return c.isLowSurrogate() || c.isMark() || c == QChar(0x200D)
        || (at > 0 && line.at(at - 1) == QChar(0x200D));
}

qsizetype nextCut(QStringView line, qsizetype start)
{
    const qsizetype hardEnd = start + blockLength;
    for (qsizetype at = hardEnd; at >= start + minimumBlock; --at) {
        const QChar before = line.at(at - 1);
        if (before == u' ' || before == u'\t')
            return at;
    }
    // Without a blank the widget breaks the block anywhere, which costs the
    // more the longer it is: such blocks are kept at the shorter length.
    qsizetype at = start + minimumBlock;
    while (at > start + 1 && joinsPrevious(line, at))
        --at;
    return at;
}

} // namespace

QList<qsizetype> cutPoints(QStringView line)
{
    QList<qsizetype> cuts;
    if (line.size() <= longLine)
        return cuts;
    for (qsizetype start = 0; line.size() - start > blockLength;) {
        start = nextCut(line, start);
        cuts.append(start);
    }
    return cuts;
}

} // namespace LongLineSplitter
