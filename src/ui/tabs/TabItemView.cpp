/*
 * Draws one tab and turns clicks on it into AppState calls that name the tab by its id. Only the
 * active and hover flags are kept here; title, dirty mark and source are read from the tab
 * whenever the item is measured or painted. The tab's signals and both flag setters end in
 * refresh(), which restyles the close button, asks the layout for a new size and repaints. The tab
 * is held by a QPointer, so an item that outlives its tab measures an empty title, paints nothing
 * and ignores clicks.
 */
#include "TabItemView.h"

#include "ui/shared/SymbolButton.h"
#include "ui/shared/Symbols.h"

#include "app/AppState.h"
#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int horizontalInset = 10;
constexpr int verticalInset = 6;
constexpr int spacing = 6;
constexpr qreal dirtyDotSize = 6;
constexpr qreal docSymbolPoints = 9;
constexpr qreal closeSymbolPoints = 8;
constexpr QSize closeButtonFrame {12, 12};
constexpr int maximumTitleWidth = 180;
constexpr qreal cornerRadius = 8;
constexpr qreal closeOpacityShown = 0.6;
constexpr qreal closeOpacityFaint = 0.15;

// A rectangle with its top corners rounded and its bottom corners square.
QPainterPath topRoundedRect(const QRectF &rect, qreal radius)
{
    // Runs clockwise from the bottom left. Qt counts angles counter-clockwise from three o'clock,
    // so the left arc starts at 180 and sweeps -90 up to the top edge, and the right one goes from
    // 90 down to 0.
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + radius);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(rect.right() - radius, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * radius, rect.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

TabItemView::TabItemView(AppState &app, EditorTab &tab, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_tab(&tab)
    , m_closeButton(new SymbolButton(QStringLiteral("xmark"), closeSymbolPoints, closeButtonFrame, this))
    , m_titleFont(UiStyle::font(12.5, QFont::Normal, UiStyle::Design::monospaced))
{
    setAttribute(Qt::WA_Hover);
    m_closeButton->setObjectName(QStringLiteral("closeTabButton"));
    m_closeButton->setToolTip(tr("Закрыть вкладку (%1)").arg(Shortcuts::text(Shortcuts::Command::closeTab)));
    m_closeButton->setAccessibleName(tr("Закрыть вкладку"));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_tab)
            m_app.closeTab(m_tab->id());
    });
    // One list can hold these because the three signals have the same member pointer type.
    for (const auto signal : {&EditorTab::titleChanged, &EditorTab::isDirtyChanged, &EditorTab::sourceChanged})
        connect(&tab, signal, this, &TabItemView::refresh);
    refresh();
}

void TabItemView::setActive(bool active)
{
    // The tab bar calls this on every item whenever the active tab may have changed; only items
    // whose flag differs go through a new layout and repaint.
    if (m_isActive == active)
        return;
    m_isActive = active;
    refresh();
}

void TabItemView::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    refresh();
}

void TabItemView::refresh()
{
    m_closeButton->setColor(m_isActive ? Theme::editorText : Theme::statusText);
    // The button is dimmed rather than hidden, and sizeHint() counts its room in either state, so
    // hovering does not shift the neighbouring tabs.
    m_closeButton->setOpacity(m_isActive || m_hovering ? closeOpacityShown : closeOpacityFaint);
    updateGeometry();
    update();
}

int TabItemView::titleWidth() const
{
    const QString title = m_tab ? m_tab->title() : QString();
    // Rounded up: a width rounded down makes the painter cut a title that fits.
    const int width = int(std::ceil(QFontMetricsF(m_titleFont).horizontalAdvance(title)));
    // A title measuring 95.2 takes 96; one measuring 212.3 is held to 180 and gets an ellipsis in
    // paintEvent().
    return std::min(width, maximumTitleWidth);
}

int TabItemView::leadingWidth() const
{
    // Must add up the same steps by which paintEvent() moves x, or the title would run into the
    // close button. A plain tab gives 10, a dirty one 10 + 6 + 6 = 22, a dirty file tab 22 + 9 + 6
    // = 37.
    int width = horizontalInset;
    if (m_tab && m_tab->isDirty())
        width += int(dirtyDotSize) + spacing;
    if (m_tab && m_tab->source().kind() == TabSource::Kind::file)
        width += int(docSymbolPoints) + spacing;
    return width;
}

QSize TabItemView::sizeHint() const
{
    const int height = 2 * verticalInset + std::max(QFontMetrics(m_titleFont).height(), closeButtonFrame.height());
    // A dirty file tab with a title 96 wide asks for 37 + 96 + 6 + 12 + 10 = 161.
    return {leadingWidth() + titleWidth() + spacing + closeButtonFrame.width() + horizontalInset, height};
}

void TabItemView::resizeEvent(QResizeEvent *)
{
    // The button is placed by hand, from the right edge. At a width of 161 it starts at 139, which
    // is one spacing after a title that ends at 133.
    m_closeButton->move(width() - horizontalInset - closeButtonFrame.width(),
                        (height() - closeButtonFrame.height()) / 2);
}

void TabItemView::paintEvent(QPaintEvent *)
{
    if (!m_tab)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An inactive tab fills nothing, so whatever lies behind the item shows through.
    if (m_isActive)
        painter.fillPath(topRoundedRect(rect(), cornerRadius), Theme::editorBackground.resolved());
    const QColor foreground = (m_isActive ? Theme::editorText : Theme::statusText).resolved();
    const qreal middle = height() / 2.0;
    qreal x = horizontalInset;
    if (m_tab->isDirty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent.resolved());
        painter.drawEllipse(QRectF(x, middle - dirtyDotSize / 2, dirtyDotSize, dirtyDotSize));
        x += dirtyDotSize + spacing;
    }
    if (m_tab->source().kind() == TabSource::Kind::file) {
        const QPixmap doc = Symbols::tinted(QStringLiteral("doc"), docSymbolPoints, foreground, devicePixelRatioF());
        painter.drawPixmap(QPointF(x, middle - docSymbolPoints / 2), doc);
        x += docSymbolPoints + spacing;
    }
    painter.setFont(m_titleFont);
    painter.setPen(foreground);
    // The width that sizeHint() reserved, so a title is cut only when it is over the maximum.
    const int width = titleWidth();
    const QString title = QFontMetrics(m_titleFont).elidedText(m_tab->title(), Qt::ElideRight, width);
    painter.drawText(QRectF(x, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

void TabItemView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_tab) {
        // Activates on the press, without waiting for the release. Other buttons go on to the base
        // class.
        m_app.activateTab(m_tab->id());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TabItemView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_tab)
        return;
    auto *menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The action keeps the id instead of the tab's pointer, because the tab may go away while the
    // menu is open.
    const QUuid id = m_tab->id();
    menu->addAction(tr("Закрыть вкладку"), this, [this, id] { m_app.closeTab(id); });
    menu->popup(event->globalPos());
}

void TabItemView::enterEvent(QEnterEvent *)
{
    // Moving on to the close button sends this widget no leave event, as the button is its child,
    // so the tab stays hovered there.
    setHovering(true);
}

void TabItemView::leaveEvent(QEvent *)
{
    setHovering(false);
}
