#include "SpacedDocumentLayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <algorithm>
#include <cmath>

SpacedDocumentLayout::SpacedDocumentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

qreal SpacedDocumentLayout::linePitch() const
{
    // Asked for every block the widget measures; a new default font reaches
    // the layout as a change of the document.
    if (m_pitch <= 0)
        m_pitch = std::round(lineHeightMultiple * QFontMetricsF(document()->defaultFont()).height());
    return m_pitch;
}

qreal SpacedDocumentLayout::lineBoxTop(const QTextBlock &block, int line) const
{
    // The widget puts the document margin above the first block; its lines
    // move up so that the inset there is the vertical one.
    const qreal shift = block.previous().isValid() ? 0 : verticalInset - document()->documentMargin();
    return shift + line * linePitch();
}

void SpacedDocumentLayout::layOut(const QTextBlock &block)
{
    QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout *layout = block.layout();
    const QTextOption option = doc->defaultTextOption();
    layout->setTextOption(option);
    qreal extraMargin = 0;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extraMargin = QFontMetrics(block.charFormat().font()).horizontalAdvance(QChar(0x21B5));
    // The width the widget gave the text: the frame is never narrower, and
    // only a line wider than it could widen it.
    qreal available = frameBoundingRect(nullptr).width();
    if (available <= 0)
        available = qreal(INT_MAX);
    available -= 2 * margin + extraMargin;

    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout->endLayout();

    const int documentLines = doc->lineCount();
    const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (doc->lineCount() != documentLines)
        Q_EMIT documentSizeChanged(documentSize());
}

void SpacedDocumentLayout::relayoutBlock(const QTextBlock &block)
{
    if (!block.isValid())
        return;
    const int lines = block.lineCount();
    layOut(block);
    if (block.lineCount() == lines)
        Q_EMIT updateBlock(block);
    else
        Q_EMIT update(QRectF(0., -document()->documentMargin(), 1e9, 1e9));
}

void SpacedDocumentLayout::setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats,
                                             Placement placement)
{
    if (!block.isValid())
        return;
    // The new formats count as a change of the block's contents, which the
    // document reports at its next edit unless it is reported now.
    block.layout()->setFormats(formats);
    m_formatsOnly = placement;
    document()->markContentsDirty(block.position(), block.length());
    m_formatsOnly.reset();
}

void SpacedDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    // The document reports new formats as text removed and put back, which
    // the inherited layout takes for a change that reaches into the blocks
    // after it: only the blocks whose formats changed are laid out again.
    if (m_formatsOnly) {
        for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < from + charsAdded;
             block = block.next()) {
            // Colours keep the lines where they are: a block nobody sees
            // waits for its layout until it is measured.
            if (*m_formatsOnly == Placement::shown)
                relayoutBlock(block);
            else
                block.layout()->clearLayout();
        }
        return;
    }
    m_pitch = 0;
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    // An edit inside one block: that block alone is laid out again.
    if (first == last && doc->blockCount() == m_blockCount && first.isValid() && first.length() > 0) {
        relayoutBlock(first);
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    m_blockCount = doc->blockCount();
}

QRectF SpacedDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return QRectF();
    QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        const_cast<SpacedDocumentLayout *>(this)->layOut(block);
    if (!block.isVisible())
        return QRectF();
    // Asked many times for every block the widget shows, so its lines are
    // put in their boxes only when they are not there yet: after a layout,
    // or when the block became or stopped being the first.
    const qreal pitch = linePitch();
    const int lines = layout->lineCount();
    const qreal firstTop = lineBoxTop(block, 0);
    const auto lineTop = [&](const QTextLine &line, int i) {
        return firstTop + i * pitch + std::floor((pitch - line.height()) / 2);
    };
    if (lines > 0 && layout->lineAt(0).y() != lineTop(layout->lineAt(0), 0)) {
        for (int i = 0; i < lines; ++i) {
            QTextLine line = layout->lineAt(i);
            line.setPosition(QPointF(line.x(), lineTop(line, i)));
        }
    }
    qreal height = firstTop + lines * pitch;
    if (!block.next().isValid())
        height += verticalInset;
    // Blocks reach across the width the widget gave the text.
    qreal width = frameBoundingRect(nullptr).width();
    if (width <= 0)
        width = layout->boundingRect().right() + document()->documentMargin();
    return QRectF(0, 0, width, height);
}
