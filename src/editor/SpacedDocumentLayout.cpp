/*
 * Spaces the lines by moving them within each visible block's own layout. blockBoundingRect()
 * takes the base class's rectangle, puts each line in a box one linePitch() high and returns a
 * height built from the same boxes, so the rectangle matches where the lines stand. The pitch is
 * cached until the default font changes.
 */
#include "SpacedDocumentLayout.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

SpacedDocumentLayout::SpacedDocumentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

qreal SpacedDocumentLayout::linePitch() const
{
    const QFont font = document()->defaultFont();
    if (m_pitch <= 0 || font != m_pitchFont) {
        m_pitchFont = font;
        m_pitch = std::round(lineHeightMultiple * QFontMetricsF(font).height());
    }
    return m_pitch;
}

qreal SpacedDocumentLayout::lineBoxTop(const QTextBlock &block, int line) const
{
    // The widget puts the document margin above the first block; its lines
    // move up so that the inset there is the vertical one.
    const qreal shift = block.previous().isValid() ? 0 : verticalInset - document()->documentMargin();
    return shift + line * linePitch();
}

QRectF SpacedDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    // First, because the base class lays out a block that has no lines yet.
    const QRectF natural = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (!block.isVisible())
        return natural;
    QTextLayout *layout = block.layout();
    const qreal pitch = linePitch();
    const int lines = layout->lineCount();
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout->lineAt(i);
        line.setPosition(QPointF(line.x(), lineBoxTop(block, i) + std::floor((pitch - line.height()) / 2)));
    }
    qreal height = lineBoxTop(block, lines);
    if (!block.next().isValid())
        height += verticalInset;
    return QRectF(natural.topLeft(), QSizeF(natural.width(), height));
}
