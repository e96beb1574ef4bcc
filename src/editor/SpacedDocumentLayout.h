#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextLayout>

#include <optional>

// The plain-text layout with lines 1.5 times the font's line height apart and
// the vertical insets of the text view: 16 points above the first line and
// below the last. The document margin gives the horizontal insets.
//
// It lays blocks out itself, so that an edit or a change of colours lays out
// its one block and nothing else: the inherited layout also keeps the widest
// line's width, which only a horizontal scroll range needs, and walks every
// block of the document whenever that line gets narrower.
class SpacedDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    static constexpr qreal lineHeightMultiple = 1.5;
    static constexpr qreal verticalInset = 16;

    explicit SpacedDocumentLayout(QTextDocument *document);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Where a block whose display formats change lies.
    enum class Placement { shown, offScreen };
    // Gives `block` the display formats `formats` and lays it out again,
    // and no other block: at once when it is shown, else when it is next
    // measured.
    void setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats,
                           Placement placement);

    // The distance between two lines: the box each line of text is centred in.
    qreal linePitch() const;
    // The top of the box of `line` in its block's coordinates.
    qreal lineBoxTop(const QTextBlock &block, int line) const;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut(const QTextBlock &block);
    // Lays out `block` again and has the views repaint it.
    void relayoutBlock(const QTextBlock &block);

    mutable qreal m_pitch = 0;
    // The block count the inherited layout last saw.
    int m_blockCount = 1;
    // Set while only the display formats of a block change.
    std::optional<Placement> m_formatsOnly;
};
