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
//
// The starts after an edit all move by its change in length. Rather than
// shifting them on every keystroke, the index keeps one pending shift for the
// entries from a step onwards and moves the step to the next edit, touching
// only the entries in between: typing in one place costs a binary search.
class LineIndex
{
public:
    // A range of the text in UTF-16 units.
    struct Range
    {
        qsizetype location = 0;
        qsizetype length = 0;
    };

    // Strictly increasing UTF-16 offsets at which lines begin: always 0 first,
    // then one past each line feed, so a text ending in a line feed ends with
    // its length (the empty line after it).
    QList<qsizetype> starts() const;
    // The text length that the starts describe.
    qsizetype indexedLength() const { return m_indexedLength; }
    qsizetype lineCount() const { return m_starts.size(); }
    // The number of starts at or before `position`: its 1-based line.
    qsizetype lineOf(qsizetype position) const;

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

    bool operator==(const LineIndex &other) const
    {
        return m_indexedLength == other.m_indexedLength && starts() == other.starts();
    }

private:
    qsizetype entry(qsizetype i) const { return m_starts.at(i) + (i >= m_stepFrom ? m_step : 0); }
    // Makes the entries before `index` exact and leaves the pending shift on
    // those from it on.
    void moveStep(qsizetype index);

    // Exact before m_stepFrom; from it on each is m_step short of its start.
    QList<qsizetype> m_starts {0};
    qsizetype m_stepFrom = 1;
    qsizetype m_step = 0;
    qsizetype m_indexedLength = 0;
};
