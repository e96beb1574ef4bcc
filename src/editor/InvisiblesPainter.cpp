/*
 * Draws faint symbols over text that is already laid out: a dot for a space, an arrow for a tab
 * and a pilcrow at the end of a line. Positions come from each block's own layout, shifted by the
 * rectangle passed with the block, so the text itself is never changed.
 */
#include "InvisiblesPainter.h"

#include "LogicalText.h"
#include "look/Fonts.h"
#include "look/Theme.h"

#include <QPainter>
#include <QTextLayout>

namespace InvisiblesPainter {

namespace {

constexpr double symbolPoints = 13;
constexpr qreal symbolAlpha = 0.35;

const QString &symbolFor(QChar c)
{
    static const QString space(QChar(0x00B7));
    static const QString tab(QChar(0x21E5));
    static const QString none;
    return c == u' ' ? space : c == u'\t' ? tab : none;
}

} // namespace

// The size is fixed and does not follow the font of the text.
QFont symbolFont()
{
    return Fonts::monospacedSystemFont(symbolPoints);
}

QColor symbolColor()
{
    // The secondary label colour: black in the light appearance, white in
    // the dark one, faint.
    QColor color = Theme::appearance() == Theme::Appearance::dark ? QColor(Qt::white) : QColor(Qt::black);
    color.setAlphaF(symbolAlpha);
    return color;
}

void paint(QPainter &painter, const QList<VisibleBlock> &blocks, qreal viewportHeight)
{
    static const QString pilcrow(QChar(0x00B6));
    painter.save();
    painter.setFont(symbolFont());
    painter.setPen(symbolColor());
    for (const auto &[block, rect] : blocks) {
        const QTextLayout *layout = block.layout();
        const auto drawAt = [&](int i, const QString &symbol) {
            // A wrapped block has several layout lines, so the line is looked up for each
            // position; a block without layout lines draws nothing.
            const QTextLine line = layout->lineForTextPosition(i);
            if (!line.isValid())
                return;
            const qreal baseline = rect.top() + line.y() + line.ascent();
            // A long block may reach far beyond the viewport; symbols on its lines outside are
            // skipped.
            if (baseline < 0 || baseline - line.height() > viewportHeight)
                return;
            painter.drawText(QPointF(rect.left() + line.cursorToX(i), baseline), symbol);
        };
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i) {
            if (const QString &symbol = symbolFor(text.at(i)); !symbol.isEmpty())
                drawAt(i, symbol);
        }
        const QTextBlock next = block.next();
        // The last block has no break after it, and a display block that the next one continues
        // ends no line of the text.
        if (next.isValid() && !LogicalText::continuesLine(next))
            drawAt(int(text.size()), pilcrow);
    }
    painter.restore();
}

} // namespace InvisiblesPainter
