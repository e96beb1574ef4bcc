#include "LongLineSplitter.h"

#include <algorithm>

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

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

Display display(const QString &text)
{
    Display result;
    // The separators' positions count the separators before them.
    QList<qsizetype> &breaks = result.breaks;
    QString &shown = result.text;
    const qsizetype n = text.size();
    for (qsizetype stretch = 0; stretch <= n;) {
        const qsizetype feed = text.indexOf(u'\n', stretch);
        const qsizetype stretchEnd = feed < 0 ? n : feed;
        // Only a stretch between line feeds longer than the bound can hold a
        // long line: the other line breaks only make lines shorter.
        if (stretchEnd - stretch <= longLine) {
            if (!shown.isNull())
                shown.append(QStringView(text).sliced(stretch, std::min(stretchEnd + 1, n) - stretch));
            stretch = stretchEnd + 1;
            continue;
        }
        for (qsizetype start = stretch; start <= stretchEnd;) {
            qsizetype end = start;
            while (end < stretchEnd && !isLineBreak(text.at(end)))
                ++end;
            const QList<qsizetype> cuts = cutPoints(QStringView(text).sliced(start, end - start));
            if (!cuts.isEmpty() && shown.isNull()) {
                shown.reserve(n + n / minimumBlock + 1);
                shown.append(QStringView(text).first(start));
            }
            if (!shown.isNull()) {
                qsizetype from = start;
                for (const qsizetype cut : cuts) {
                    shown.append(QStringView(text).sliced(from, start + cut - from));
                    breaks.append(shown.size());
                    shown.append(QChar::ParagraphSeparator);
                    from = start + cut;
                }
                shown.append(QStringView(text).sliced(from, std::min(end + 1, n) - from));
            }
            start = end + 1;
        }
        stretch = stretchEnd + 1;
    }
    return result;
}

} // namespace LongLineSplitter
