#include "TabBarView.h"

#include "OptionsMenuButton.h"
#include "PaletteFieldButton.h"
#include "TabItemView.h"

#include "app/AppState.h"
#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "ui/shared/SymbolButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int itemSpacing = 4;
constexpr int tabSpacing = 2;
constexpr QMargins insets {8, 5, 8, 0};
constexpr qreal plusSymbolPoints = 11;
constexpr QSize plusFrame {24, 24};
constexpr int minimumGap = 8;

// Sized to the tabs it holds, shrinking (and then scrolling) when they do not
// fit; the wheel turns it sideways.
class TabStrip : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        return {0, sizeHint().height()};
    }

    // The tabs' row takes the size of its tabs whenever a title or a dirty
    // dot changes one; the bar then gives the strip that much room.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::Resize)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
        event->accept();
    }
};

} // namespace

TabBarView::TabBarView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_scrollArea(new TabStrip(this))
    , m_strip(new QWidget)
    , m_stripLayout(new QHBoxLayout(m_strip))
{
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(tabSpacing);
    m_stripLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_scrollArea->setObjectName(QStringLiteral("tabStrip"));
    m_scrollArea->setWidget(m_strip);
    // Taking the row, the scroll area has it fill its background; the
    // inactive tabs lie on the bar's chrome.
    m_strip->setAutoFillBackground(false);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_scrollArea->viewport()->setAutoFillBackground(false);

    auto *newTab = new SymbolButton(QStringLiteral("plus"), plusSymbolPoints, plusFrame, this);
    newTab->setObjectName(QStringLiteral("newTabButton"));
    newTab->setToolTip(tr("Новая вкладка (%1)").arg(Shortcuts::text(Shortcuts::Command::newTab)));
    newTab->setAccessibleName(tr("Новая вкладка"));
    connect(newTab, &QAbstractButton::clicked, this, [this] { m_app.newTab(); });
    auto *palette = new PaletteFieldButton(this);
    palette->setObjectName(QStringLiteral("paletteField"));
    connect(palette, &QAbstractButton::clicked, this, &TabBarView::paletteRequested);
    auto *options = new OptionsMenuButton(app, this);
    options->setObjectName(QStringLiteral("optionsButton"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(insets);
    layout->setSpacing(itemSpacing);
    layout->addWidget(m_scrollArea, 0, Qt::AlignVCenter);
    layout->addWidget(newTab, 0, Qt::AlignVCenter);
    layout->addSpacing(minimumGap - itemSpacing);
    layout->addStretch(1);
    layout->addWidget(palette, 0, Qt::AlignVCenter);
    layout->addWidget(options, 0, Qt::AlignVCenter);

    connect(&app, &AppState::tabsChanged, this, &TabBarView::refreshTabs);
    connect(&app, &AppState::activeTabIDChanged, this, &TabBarView::refreshActive);
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    refreshTabs();
}

QList<TabItemView *> TabBarView::items() const
{
    QList<TabItemView *> ordered;
    for (int position = 0; position < m_stripLayout->count(); ++position) {
        if (auto *item = qobject_cast<TabItemView *>(m_stripLayout->itemAt(position)->widget()))
            ordered.append(item);
    }
    return ordered;
}

void TabBarView::refreshTabs()
{
    // Items are kept by tab id, so an item's hover state follows its tab.
    QHash<QUuid, TabItemView *> kept;
    while (QLayoutItem *entry = m_stripLayout->takeAt(0))
        delete entry;
    for (EditorTab *tab : m_app.tabs()) {
        TabItemView *item = m_items.take(tab->id());
        if (!item) {
            item = new TabItemView(m_app, *tab, m_strip);
            item->installEventFilter(this);
        }
        kept.insert(tab->id(), item);
        m_stripLayout->addWidget(item, 0, Qt::AlignVCenter);
        item->show();
    }
    // A closed tab's item may be the one whose close button is still
    // reporting its click.
    for (TabItemView *gone : std::as_const(m_items)) {
        gone->hide();
        gone->deleteLater();
    }
    m_items = std::move(kept);
    refreshActive();
    m_scrollArea->updateGeometry();
}

void TabBarView::refreshActive()
{
    const std::optional<QUuid> active = m_app.activeTabID();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        it.value()->setActive(active == it.key());
    if (active != m_revealedTabID)
        QMetaObject::invokeMethod(this, &TabBarView::revealActive, Qt::QueuedConnection);
}

void TabBarView::revealActive()
{
    m_revealedTabID = m_app.activeTabID();
    TabItemView *item = m_revealedTabID ? m_items.value(*m_revealedTabID) : nullptr;
    if (!item)
        return;
    // The tab that just became active may have just arrived: its place and
    // the strip's width are settled first.
    m_stripLayout->activate();
    layout()->activate();
    m_scrollArea->ensureWidgetVisible(item, 0, 0);
}

bool TabBarView::eventFilter(QObject *watched, QEvent *event)
{
    // The active tab grows with the first line typed into it, past the
    // strip's end when the strip is full.
    if (event->type() == QEvent::Resize) {
        const auto *item = static_cast<TabItemView *>(watched);
        if (item->isActive())
            QMetaObject::invokeMethod(this, &TabBarView::revealActive, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TabBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::chrome.resolved());
}
