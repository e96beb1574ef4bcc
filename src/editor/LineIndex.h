#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The line starts of a text, so that a position becomes a line number without
// rescanning the text. Built once by a full scan, then kept current from each
// edit notification by touching only the lines around the edit.
//
// Only line feeds end lines (a carriage return or U+2028 does not). The number
// of lines is the number of entries; the line of position p is the number of
// entries less than or equal to p.
struct LineIndex
{
    // A range of the text in UTF-16 units.
    struct Range
    {
        qsizetype location = 0;
        qsizetype length = 0;
    };

    // Strictly increasing UTF-16 offsets at which lines begin: always 0 first,
    // then one past each line feed, so a text ending in a line feed ends with
    // its length (the empty line after it).
    QList<qsizetype> starts {0};
    // The text length that `starts` describes.
    qsizetype indexedLength = 0;

    void rebuild(const QString &text);

    // `edited` is the changed range in the new text, `delta` the new length
    // minus the old one, `string` the text after the edit. A notification that
    // cannot describe a change from the indexed text leads to a full rebuild.
    void apply(Range edited, qsizetype delta, const QString &string);
    // The same from what the edit changed alone: `editedText` is the new text
    // of `edited` (cut at the end of the text), `newLength` the length after
    // the edit, so that an edit of a long text copies nothing. Returns false
    // when the notification cannot describe a change from the indexed text;
    // the index must then be rebuilt.
    bool apply(Range edited, qsizetype delta, QStringView editedText, qsizetype newLength);

    bool operator==(const LineIndex &) const = default;
};
