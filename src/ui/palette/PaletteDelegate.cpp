/*
 * Draws a palette row: the symbol at the left, then the title, and at the right the subtitle, the
 * shortcut and, on the highlighted row, a return sign. The highlight comes from the model's
 * SelectedRole, not from the view's own selection state. The fonts are made once in the
 * constructor, and sizeHint() and paint() both measure with them, so the height and the drawing
 * agree.
 */
#include "PaletteDelegate.h"

#include "PaletteListModel.h"

#include "look/Theme.h"
#include "look/UiStyle.h"
#include "ui/shared/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal symbolPoints = 12;
constexpr qreal titlePoints = 13.5;
constexpr qreal smallPoints = 11;
constexpr int symbolBox = 18;
constexpr int spacing = 10;
constexpr QMargins insets {16, 7, 16, 7};
constexpr int barWidth = 2;

} // namespace

PaletteDelegate::PaletteDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_titleFont(UiStyle::font(titlePoints))
    , m_subtitleFont(UiStyle::font(smallPoints))
    , m_labelFont(UiStyle::font(smallPoints, QFont::Normal, UiStyle::Design::monospaced))
{
}

// The index plays no part, so rows are equally high whatever they hold: a tallest line of 17 gives
// 7 + 17 + 7 = 31.
QSize PaletteDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int line = std::max({QFontMetrics(m_titleFont).height(), QFontMetrics(m_subtitleFont).height(),
                               QFontMetrics(m_labelFont).height(), int(std::ceil(symbolPoints))});
    return {option.rect.width(), insets.top() + line + insets.bottom()};
}

void PaletteDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = index.data(PaletteListModel::SelectedRole).toBool();
    const QColor accent = Theme::accent.resolved();
    const QRect row = option.rect;
    // Paired with restore() at the end, as the view goes on using the same painter.
    painter->save();
    if (selected) {
        painter->fillRect(row, Theme::accentWash.resolved());
        painter->fillRect(QRect(row.left(), row.top(), barWidth, row.height()), accent);
    }
    const QRect content = row.marginsRemoved(insets);
    const QColor secondary = UiStyle::secondaryLabel(option.palette);
    const QColor tertiary = UiStyle::tertiaryLabel(option.palette);

    const QPixmap symbol = Symbols::tinted(index.data(PaletteListModel::SymbolRole).toString(), symbolPoints,
                                           selected ? accent : secondary, painter->device()->devicePixelRatioF());
    const QSizeF symbolSize = symbol.deviceIndependentSize();
    // Centred by its logical size, since on a dense screen the pixmap has more pixels than that: a
    // symbol 12 wide starts (18 - 12) / 2 = 3 into its box.
    painter->drawPixmap(QPointF(content.left() + (symbolBox - symbolSize.width()) / 2,
                                content.top() + (content.height() - symbolSize.height()) / 2),
                        symbol);

    // The labels are laid out from the right edge, so the title gets what is left.
    int right = content.right() + 1;
    // Each text moves the edge left by its width and a gap. In a row 560 wide starting at 0 the
    // edge is 544; a shortcut 40 wide starts at 504, and the next text ends at 494. An empty text
    // takes no gap either.
    const auto drawRight = [&](const QString &text, const QFont &font, const QColor &color) {
        if (text.isEmpty())
            return;
        const int width = QFontMetrics(font).horizontalAdvance(text);
        right -= width;
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRect(right, content.top(), width, content.height()), Qt::AlignVCenter, text);
        right -= spacing;
    };
    if (selected)
        drawRight(QStringLiteral("⏎"), m_labelFont, accent);
    drawRight(index.data(PaletteListModel::ShortcutRole).toString(), m_labelFont, tertiary);
    drawRight(index.data(PaletteListModel::SubtitleRole).toString(), m_subtitleFont, tertiary);

    const int left = content.left() + symbolBox + spacing;
    // Wide labels can use up the whole row; the title's width then stops at zero instead of
    // turning negative.
    const QRect titleRect(left, content.top(), std::max(0, right - left), content.height());
    painter->setFont(m_titleFont);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(m_titleFont).elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));
    painter->restore();
}
