#pragma once

#include "LineIndex.h"
#include "app/TextRange.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

class LogicalText;
class PlainTextView;

// The gutter at the left of a text view: the number of each visible line,
// right-aligned in small grey digits grouped by thin spaces, a hairline along
// its right edge. Wrapped continuations get no number. It keeps its own line
// index from the edits of the view's logical text and widens with the digits
// of the line count.
class LineNumberRulerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int initialThickness = 44;

    // Puts the gutter into `textView`'s viewport margin, numbering the lines
    // of `text`, the text the view shows.
    LineNumberRulerView(PlainTextView *textView, const LogicalText &text);

    int thickness() const { return m_thickness; }

    // The gutter width for a text of `lineCount` lines.
    static int thicknessFor(qsizetype lineCount);
    // `number` with a thin space between groups of `groupSize` digits.
    static QString formatNumber(qsizetype number, int groupSize);
    // The digit group size of the current locale.
    static int localeGroupSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void storageDidEdit(TextRange edited, qsizetype delta);
    void textWillLoad(const QString &text);
    void updateThickness();
    void setThickness(int thickness);
    void placeInView();

    QPointer<PlainTextView> m_textView;
    QPointer<const LogicalText> m_text;
    LineIndex m_index;
    bool m_needsFullRebuild = true;
    // The index already holds the text of the load whose notification is
    // still to come.
    bool m_loadIndexed = false;
    QFont m_font;
    int m_groupSize;
    int m_thickness = initialThickness;
};
