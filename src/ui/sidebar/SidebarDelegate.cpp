/*
 * Measures and paints a row according to the kind its SidebarModel reports. The constructor fixes
 * the fonts and derives the row heights from them; sizeHint() hands those heights out, and paint()
 * divides the row with the same constants. Painting goes from back to front: selection, focus
 * ring, then the symbol and texts of the kind. A change to a font or a spacing must therefore keep
 * the measuring and the painting in step.
 */
#include "SidebarDelegate.h"

#include "SidebarModel.h"

#include "look/Theme.h"
#include "look/UiStyle.h"
#include "ui/shared/Symbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace {

using Kind = SidebarRows::Row::Kind;

constexpr int rowInset = 16;
constexpr int headerInset = 10;
// Shared by the selection and the focus ring, so that the two outlines coincide.
constexpr int selectionInset = 6;
constexpr qreal selectionRadius = 5;
constexpr qreal focusRingWidth = 1.5;
// The note row's own 2 points above and below, inside the list's row padding.
constexpr int notePadding = 2;
constexpr int listRowPadding = 4;
constexpr int noteLineSpacing = 2;
constexpr qreal folderSymbolPoints = 10;
constexpr int folderSpacing = 5;
constexpr qreal docSymbolPoints = 11;
constexpr int tabSpacing = 6;
constexpr qreal activeDotSize = 5;

// Cuts the text at its right end to fit the rectangle, then centres it vertically. The font and
// pen stay set on the painter, so later drawing must choose its own.
void drawText(QPainter *painter, const QFont &font, const QColor &color, const QRect &rect, const QString &text)
{
    painter->setFont(font);
    painter->setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace

SidebarDelegate::SidebarDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_headerFont(UiStyle::font(11, QFont::DemiBold))
    , m_titleFont(UiStyle::font(13, QFont::DemiBold))
    , m_previewFont(UiStyle::font(11))
    , m_tabFont(UiStyle::font(13))
{
    const int title = QFontMetrics(m_titleFont).height();
    const int preview = QFontMetrics(m_previewFont).height();
    // Both paddings count above and below. With a title 18 high and a preview 15 high this gives 2
    // * (4 + 2) + 18 + 2 + 15 = 47.
    m_noteHeight = 2 * (listRowPadding + notePadding) + title + noteLineSpacing + preview;
    m_tabHeight = 2 * listRowPadding + QFontMetrics(m_tabFont).height() + 4;
    m_headerHeight = QFontMetrics(m_headerFont).height() + 14;
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast fails for an index of another model, such as a proxy in between; the base class
    // then measures the row, and paint() leaves it blank.
    const auto *model = qobject_cast<const SidebarModel *>(index.model());
    if (!model)
        return QStyledItemDelegate::sizeHint(option, index);
    switch (model->row(index.row()).kind) {
    case Kind::note:
        return {option.rect.width(), m_noteHeight};
    case Kind::fileTab:
        return {option.rect.width(), m_tabHeight};
    default:
        return {option.rect.width(), m_headerHeight};
    }
}

void SidebarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const SidebarModel *>(index.model());
    if (!model)
        return;
    const SidebarRows::Row &row = model->row(index.row());
    const QPalette &palette = option.palette;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Derived from the row's own text colour, so that on a selected row the lesser texts are a
    // faded highlight colour and stay readable; only the alpha comes from the shared style.
    QColor secondary = text;
    secondary.setAlphaF(UiStyle::secondaryLabel(palette).alphaF());
    // Symbols are rendered for the device being painted on, which keeps them sharp on high-density
    // screens.
    const qreal dpr = painter->device()->devicePixelRatioF();

    // The view hands the same painter to row after row, so the changes to pen, brush, font and
    // hints are undone at the end. A return added between here and restore() would leak them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(option.rect.adjusted(selectionInset, 1, -selectionInset, -1)),
                                 selectionRadius, selectionRadius);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        // The row the keyboard is on, which is not always the selection: the
        // arrows also stop on headers and file rows, which are never selected.
        painter->setPen(QPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), focusRingWidth));
        painter->setBrush(Qt::NoBrush);
        // Half the pen width, 0.75, keeps the ring's stroke inside the outline of the selection.
        const qreal inset = focusRingWidth / 2;
        painter->drawRoundedRect(QRectF(option.rect.adjusted(selectionInset, 1, -selectionInset, -1))
                                     .adjusted(inset, inset, -inset, -inset),
                                 selectionRadius, selectionRadius);
    }
    // Notes and file tabs are indented to 16 and headers to 10; the right margin is 16 for both.
    const QRect area = option.rect.adjusted(row.kind == Kind::note || row.kind == Kind::fileTab ? rowInset
                                                                                                : headerInset,
                                            0, -rowInset, 0);
    switch (row.kind) {
    case Kind::note: {
        // Removes the same padding that the constructor counted into the note height, leaving room
        // for the two lines and the gap.
        const QRect inner = area.adjusted(0, listRowPadding + notePadding, 0, -(listRowPadding + notePadding));
        const int titleHeight = QFontMetrics(m_titleFont).height();
        drawText(painter, m_titleFont, text, QRect(inner.left(), inner.top(), inner.width(), titleHeight),
                 row.note.title);
        // QRect's bottom() is top + height - 1, hence the + 1. In a row 47 high the inner height
        // is 35, and 34 - 18 - 2 + 1 leaves 15, the full preview line.
        drawText(painter, m_previewFont, secondary,
                 QRect(inner.left(), inner.top() + titleHeight + noteLineSpacing, inner.width(),
                       inner.bottom() - inner.top() - titleHeight - noteLineSpacing + 1),
                 SidebarRows::previewText(row.note));
        break;
    }
    case Kind::fileTab: {
        const QPixmap doc = Symbols::tinted(QStringLiteral("doc"), docSymbolPoints, secondary, dpr);
        // center() is a whole pixel and the 0.5 moves to that pixel's middle. In a row 31 high
        // starting at 0 it is 15, so the 11-point symbol spans 10 to 21.
        painter->drawPixmap(QPointF(area.left(), area.center().y() - docSymbolPoints / 2 + 0.5), doc);
        const int textLeft = area.left() + int(docSymbolPoints) + tabSpacing;
        // An active tab gives up 5 + 6 = 11 points at the right, so a long name is cut before it
        // reaches the dot.
        const int dotRoom = row.isActive ? int(activeDotSize) + tabSpacing : 0;
        drawText(painter, m_tabFont, text, QRect(textLeft, area.top(), area.right() - textLeft - dotRoom, area.height()),
                 row.text);
        if (row.isActive) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Theme::accent.resolved());
            painter->drawEllipse(QRectF(area.right() - activeDotSize, area.center().y() - activeDotSize / 2 + 0.5,
                                        activeDotSize, activeDotSize));
        }
        break;
    }
    case Kind::folderHeader: {
        // Headers use the palette's secondary label colour directly, without regard to the
        // selection.
        const QColor header = UiStyle::secondaryLabel(palette);
        const QPixmap folder = Symbols::tinted(QStringLiteral("folder"), folderSymbolPoints, header, dpr);
        painter->drawPixmap(QPointF(area.left(), area.center().y() - folderSymbolPoints / 2 + 0.5), folder);
        const int textLeft = area.left() + int(folderSymbolPoints) + folderSpacing;
        drawText(painter, m_headerFont, header, QRect(textLeft, area.top(), area.right() - textLeft, area.height()),
                 row.text);
        break;
    }
    // Kinds without a case of their own are drawn as plain headers, matching the default height in
    // sizeHint().
    default:
        drawText(painter, m_headerFont, UiStyle::secondaryLabel(palette), area, row.text);
        break;
    }
    painter->restore();
}
