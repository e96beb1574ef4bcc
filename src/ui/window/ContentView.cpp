#include "ContentView.h"

#include "LoadingOverlay.h"
#include "MinimapView.h"
#include "NoticeBanner.h"
#include "ReadOnlyBanner.h"

#include "app/AppState.h"
#include "editor/EditorView.h"
#include "editor/PlainTextView.h"
#include "look/Theme.h"
#include "ui/find/FindPanelView.h"
#include "ui/find/GoToLineView.h"
#include "ui/palette/PaletteLayer.h"
#include "ui/palette/PaletteView.h"
#include "ui/shared/Divider.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/status/StatusBarView.h"
#include "ui/tabs/TabBarView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The line between the sidebar and the detail column, drawn as a divider.
class DividerHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // A one-point handle is widened for grabbing by margins on both sides;
    // only the line between them is drawn.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(contentsRect(), Theme::hairline.resolved()); }
};

class SplitView : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override { return new DividerHandle(orientation(), this); }
};

// The right-hand column, on the editor's background.
class DetailColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Theme::editorBackground.resolved()); }
};

} // namespace

ContentView::ContentView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_split(new SplitView(Qt::Horizontal, this))
    , m_sidebar(new SidebarView(app, m_split))
{
    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    m_split->setHandleWidth(1);
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(makeDetailColumn());
    // The window's width changes go to the detail column; the sidebar keeps
    // the width it opened with or was dragged to.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({sidebarIdealWidth, QWIDGETSIZE_MAX});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    // Connected before the box exists, so that this runs while the box
    // still holds the focus it is about to lose.
    connect(&app, &AppState::goToLineVisibleChanged, this, &ContentView::goToLineVisibilityChanging);
    m_goToLine = new GoToLineView(app, this);

    FindModel &find = app.findModel();
    for (const auto changed : {&OpenDocument::isReadOnlyChanged, &OpenDocument::isLoadingChanged})
        connect(&app.document(), changed, this, &ContentView::refreshParts);
    for (const auto changed : {&AppState::noticeChanged, &AppState::showMinimapChanged})
        connect(&app, changed, this, &ContentView::refreshParts);
    connect(&find, &FindModel::isVisibleChanged, this, &ContentView::refreshParts);
    // A long text goes into the editor for a while after the state has
    // published it: the overlay stays until it is in.
    connect(m_editor->textView(), &PlainTextView::loadingTextChanged, this, &ContentView::refreshParts);
    connect(&app.palette(), &PaletteModel::isVisibleChanged, this, &ContentView::refreshPalette);
    connect(m_tabBar, &TabBarView::paletteRequested, this, [this] { m_app.palette().show(m_app); });
    refreshParts();
    refreshPalette();
}

QWidget *ContentView::makeDetailColumn()
{
    m_detail = new DetailColumn;
    m_tabBar = new TabBarView(m_app, m_detail);
    m_findBar = new FindPanelView(m_app.findModel(), m_detail);
    m_findDivider = new Divider(Qt::Horizontal, m_detail);
    m_readOnlyBanner = new ReadOnlyBanner(m_detail);
    m_readOnlyDivider = new Divider(Qt::Horizontal, m_detail);
    m_noticeBanner = new NoticeBanner([this] { m_app.clearNotice(); }, m_detail);
    m_noticeDivider = new Divider(Qt::Horizontal, m_detail);

    auto *editorRow = new QWidget(m_detail);
    auto *editorStack = new QWidget(editorRow);
    m_editor = new EditorView(m_app, editorStack);
    // The dividers around it already set the editor apart.
    m_editor->textView()->setFrameShape(QFrame::NoFrame);
    m_loadingOverlay = new LoadingOverlay(editorStack);
    auto *stack = new QGridLayout(editorStack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_editor, 0, 0);
    // Added later, so it lies above the editor.
    stack->addWidget(m_loadingOverlay, 0, 0);
    m_minimapDivider = new Divider(Qt::Vertical, editorRow);
    m_minimap = new MinimapView(m_app, minimapRowHeight, editorRow);
    auto *row = new QHBoxLayout(editorRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(editorStack, 1);
    row->addWidget(m_minimapDivider);
    row->addWidget(m_minimap);

    m_statusBar = new StatusBarView(m_app, m_detail);
    auto *column = new QVBoxLayout(m_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabBar);
    column->addWidget(new Divider(Qt::Horizontal, m_detail));
    column->addWidget(m_findBar);
    column->addWidget(m_findDivider);
    column->addWidget(m_readOnlyBanner);
    column->addWidget(m_readOnlyDivider);
    column->addWidget(m_noticeBanner);
    column->addWidget(m_noticeDivider);
    column->addWidget(editorRow, 1);
    column->addWidget(new Divider(Qt::Horizontal, m_detail));
    column->addWidget(m_statusBar);
    return m_detail;
}

QList<QWidget *> ContentView::detailParts() const
{
    QList<QWidget *> parts;
    const QLayout *column = m_detail->layout();
    for (int index = 0; index < column->count(); ++index)
        parts.append(column->itemAt(index)->widget());
    return parts;
}

PaletteLayer *ContentView::paletteLayer() const
{
    return m_paletteLayer;
}

void ContentView::refreshParts()
{
    // The find bar shows and hides itself with its model.
    m_findDivider->setVisible(m_app.findModel().isVisible());
    const OpenDocument &document = m_app.document();
    const bool readOnly = document.isReadOnly();
    m_readOnlyBanner->setReason(document.readOnlyReason());
    m_readOnlyBanner->setVisible(readOnly);
    m_readOnlyDivider->setVisible(readOnly);
    const std::optional<QString> notice = m_app.notice();
    if (notice)
        m_noticeBanner->setText(*notice);
    m_noticeBanner->setVisible(notice.has_value());
    m_noticeDivider->setVisible(notice.has_value());
    m_loadingOverlay->setVisible(document.isLoading() || m_editor->textView()->isLoadingText());
    const bool minimap = m_app.showMinimap();
    m_minimapDivider->setVisible(minimap);
    m_minimap->setVisible(minimap);
}

void ContentView::refreshPalette()
{
    PaletteModel &palette = m_app.palette();
    if (palette.isVisible() == !m_paletteLayer.isNull())
        return;
    if (!palette.isVisible()) {
        // The click that closed it may still be on its way through the layer.
        m_paletteLayer->hide();
        m_paletteLayer->deleteLater();
        m_paletteLayer.clear();
        return;
    }
    // Made afresh at each opening, so it starts at the top with an empty field.
    m_paletteLayer = new PaletteLayer(palette, new PaletteView(palette), this);
    m_paletteLayer->setGeometry(rect());
    m_paletteLayer->show();
    m_paletteLayer->raise();
    m_goToLine->raise();
}

void ContentView::goToLineVisibilityChanging()
{
    if (!m_goToLine)
        return;
    if (m_app.goToLineVisible()) {
        placeLayers();
        return;
    }
    const QWidget *focused = QApplication::focusWidget();
    if (focused && m_goToLine->isAncestorOf(focused))
        m_editor->textView()->focusView();
}

void ContentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

void ContentView::placeLayers()
{
    if (m_paletteLayer)
        m_paletteLayer->setGeometry(rect());
    const QSize box = m_goToLine->sizeHint().expandedTo(m_goToLine->minimumSize()).boundedTo(m_goToLine->maximumSize());
    m_goToLine->setGeometry((width() - box.width()) / 2, floatingTop, box.width(), box.height());
    m_goToLine->raise();
}
