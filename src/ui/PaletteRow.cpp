/*
 * Paints a palette row in one pass from the roles of PaletteListModel, without child widgets. The
 * constructor fixes the fonts and the row height once, and sizeHint hands that height out whatever
 * the index. paint fills the background first, then places the symbol at the left and the labels
 * from the right edge inwards, and last gives the title the space between them.
 */
#include "PaletteRow.h"

#include "PaletteListModel.h"
#include "Symbols.h"
#include "UiStyle.h"

#include "editor/Theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal symbolPoints = 12;
constexpr int symbolBox = 18;
constexpr int spacing = 10;
constexpr QMargins insets {16, 7, 16, 7};
constexpr int barWidth = 2;
const QString returnMark = QStringLiteral("⏎");

} // namespace

PaletteRow::PaletteRow(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_titleFont(UiStyle::font(13.5))
    , m_subtitleFont(UiStyle::font(11))
    , m_labelFont(UiStyle::font(11, QFont::Normal, UiStyle::Design::monospaced))
{
    // The tallest of the three fonts and the symbol decides: with a line of 18 the row is 7 + 18 +
    // 7 = 32 high.
    const int line = std::max({QFontMetrics(m_titleFont).height(), QFontMetrics(m_subtitleFont).height(),
                               QFontMetrics(m_labelFont).height(), int(std::ceil(symbolPoints))});
    m_height = insets.top() + line + insets.bottom();
}

QSize PaletteRow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_height};
}

void PaletteRow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = index.data(PaletteListModel::SelectedRole).toBool();
    const QColor accent = Theme::accent.resolved();
    const QRect row = option.rect;
    painter->save();
    if (selected) {
        painter->fillRect(row, Theme::accentWash.resolved());
        painter->fillRect(QRect(row.left(), row.top(), barWidth, row.height()), accent);
    }
    const QRect content = row.marginsRemoved(insets);
    const QColor tertiary = UiStyle::tertiaryLabel(option.palette);

    const QPixmap symbol = Symbols::tinted(index.data(PaletteListModel::SymbolRole).toString(), symbolPoints,
                                           selected ? accent : UiStyle::secondaryLabel(option.palette),
                                           painter->device()->devicePixelRatioF());
    // The symbol, 12 wide, is centred in a box of 18, so it starts 3 units in from the content's
    // left edge.
    painter->drawPixmap(QPointF(content.left() + (symbolBox - symbolPoints) / 2,
                                content.top() + (content.height() - symbolPoints) / 2),
                        symbol);

    // The labels are laid out from the right edge upon the row's own
    // measures, so the title takes what is left and only it is ever cut.
    int right = content.right() + 1;
    // Each text drawn moves right inwards by its width and one gap, so the order of calls is the
    // order from the edge. With right at 384, a text 40 wide starts at 344 and leaves 334 for the
    // next; an empty text takes no gap.
    const auto drawAtRight = [&](const QString &text, const QFont &font, const QColor &color) {
        if (text.isEmpty())
            return;
        const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        right -= width;
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRect(right, content.top(), width, content.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        right -= spacing;
    };
    if (selected)
        drawAtRight(returnMark, m_labelFont, accent);
    drawAtRight(index.data(PaletteListModel::ShortcutRole).toString(), m_labelFont, tertiary);
    drawAtRight(index.data(PaletteListModel::SubtitleRole).toString(), m_subtitleFont, tertiary);

    const int left = content.left() + symbolBox + spacing;
    // Long labels can push right past left; the width then stops at 0 instead of turning negative.
    const QRect title(left, content.top(), std::max(0, right - left), content.height());
    painter->setFont(m_titleFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(m_titleFont).elidedText(index.data().toString(), Qt::ElideRight, title.width()));
    painter->restore();
}
