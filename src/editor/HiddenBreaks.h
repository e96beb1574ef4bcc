#pragma once

#include <QList>
#include <QtGlobal>

// The display breaks of long lines: the document positions of the block
// separators that the view shows as a wrap but that are no characters of the
// text the models see. Maps positions between that text (logical) and the
// document, and follows the document's edits.
class HiddenBreaks
{
public:
    const QList<qsizetype> &positions() const { return m_positions; }
    void reset(QList<qsizetype> positions) { m_positions = std::move(positions); }

    // The number of hidden breaks at document positions in [from, to).
    qsizetype countIn(qsizetype from, qsizetype to) const;
    qsizetype count() const { return m_positions.size(); }

    qsizetype toLogical(qsizetype documentPosition) const;
    // The document position of a logical one, before the hidden breaks that
    // sit there: at the end of the earlier display block.
    qsizetype toDocument(qsizetype logical) const;
    // The same, after those breaks: at the start of the later display block.
    qsizetype toDocumentAfter(qsizetype logical) const;

    // Follows an edit that replaced `removed` document units at `position` by
    // `added`: breaks inside the removed range go, later ones move. Then the
    // breaks within the document range [from, to] are replaced by `found`,
    // the breaks that the document now holds there (sorted). Returns how many
    // breaks the removed range held.
    qsizetype apply(qsizetype position, qsizetype removed, qsizetype added, qsizetype from, qsizetype to,
                    const QList<qsizetype> &found);

private:
    QList<qsizetype> m_positions; // strictly increasing
};
