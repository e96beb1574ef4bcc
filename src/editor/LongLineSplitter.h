#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Where a long line is cut into display blocks. The text widget lays out a
// whole block on every keystroke in it, and wrapping a block without break
// opportunities costs time that grows with the square of its length: a line
// held in blocks of a few thousand characters stays editable.
namespace LongLineSplitter {

// A line longer than this is held in several display blocks.
constexpr qsizetype longLine = 16384;
// A display block holds at most this many units...
constexpr qsizetype blockLength = 4096;
// ...and is cut after a blank when one lies at or after this many, else at
// this many.
constexpr qsizetype minimumBlock = 2048;

// The offsets in `line` at which display blocks begin (never 0), in order;
// none for a line of `longLine` units or fewer. A cut never separates a
// surrogate pair or a combining mark from its base.
QList<qsizetype> cutPoints(QStringView line);

// A character the text document holds as a block separator.
bool isLineBreak(QChar c);

// A text as the document holds it: each long line cut into display blocks
// by a paragraph separator at every cut.
struct Display
{
    // Null when no line needed cutting: the text itself is the display.
    QString text;
    // The positions of the separators in `text`, in order.
    QList<qsizetype> breaks;
};

Display display(const QString &text);

} // namespace LongLineSplitter
