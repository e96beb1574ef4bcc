#pragma once

#include "TextRange.h"
#include "TextStatistics.h"

#include <QList>
#include <QStringView>

#include <functional>

// The statistics of the editor's text kept run by run (the runs between
// line feed units), so that after an edit only the runs it touched are
// counted again and the figures equal those of a pass over the whole text.
//
// It starts invalid and becomes valid from the counts of a whole text; an
// edit it cannot follow makes it invalid again, and then only a new pass over
// the whole text helps.
class LineStatistics
{
public:
    bool isValid() const { return m_valid; }
    void reset(QList<TextStatistics::Line> lines);
    void invalidate();

    // The text's length as the runs measure it.
    qsizetype length() const { return m_length; }

    // An edit of the text: the `removed` units at `location` gave way to
    // `inserted`. The runs it touches are to be counted again.
    void apply(qsizetype location, qsizetype removed, QStringView inserted);

    // The units in the runs still to be counted.
    qsizetype pendingUnits() const { return m_pendingUnits; }
    // Counts the pending runs from their text, which `read` gives for a range
    // of the edited text; false, and invalid, when a text does not fit its
    // runs (an edit went unreported).
    bool recount(const std::function<QString(TextRange)> &read);

    // The figures of the whole text; only once nothing is pending.
    TextStatistics::Result summary() const;

private:
    // The run containing `position` (its end, before its line feed,
    // included), with the position of its first unit.
    std::pair<qsizetype, qsizetype> find(qsizetype position);
    // Adds the counts of a counted run to the totals (`sign` 1) or takes
    // them out (-1).
    void count(const TextStatistics::Line &line, int sign);

    QList<TextStatistics::Line> m_lines;
    bool m_valid = false;
    qsizetype m_length = 0;
    qsizetype m_pendingUnits = 0;
    qsizetype m_pendingLines = 0;
    // The first run still to be counted, and where it starts: the recount
    // begins there.
    qsizetype m_firstPending = 0;
    qsizetype m_firstPendingStart = 0;
    // The sums over the counted runs, so that a summary need not add up
    // every run again.
    qint64 m_chars = 0;
    qint64 m_words = 0;
    qsizetype m_carriageReturns = 0; // runs that end with a carriage return
    // The run the last search ended at, and where it starts: edits come
    // mostly where the previous one was.
    qsizetype m_cursorLine = 0;
    qsizetype m_cursorStart = 0;
};
