#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>

// The plain-text layout with lines 1.5 times the font's line height apart and
// the vertical insets of the text view: 16 points above the first line and
// below the last. The document margin gives the horizontal insets.
class SpacedDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    static constexpr qreal lineHeightMultiple = 1.5;
    static constexpr qreal verticalInset = 16;

    explicit SpacedDocumentLayout(QTextDocument *document);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The distance between two lines: the box each line of text is centred in.
    qreal linePitch() const;
    // The top of the box of `line` in its block's coordinates.
    qreal lineBoxTop(const QTextBlock &block, int line) const;

private:
    mutable QFont m_pitchFont;
    mutable qreal m_pitch = 0;
};
