/*
 * Builds the palette's card, a query field above a result list and a footer, and passes input on
 * to PaletteModel, which holds the state. Typed text goes to the model's query, and its signals
 * come back to refresh the field, the list's height and the scroll position. Focus stays with the
 * field, so an event filter picks the arrow keys and Escape out of it, and mouse moves out of the
 * list's viewport. Hovering moves the model's highlight, a click runs the row under the pointer,
 * and Return runs the highlighted one.
 */
#include "PaletteView.h"

#include "PaletteListModel.h"
#include "PaletteRow.h"
#include "Symbols.h"
#include "UiStyle.h"

#include "app/PaletteModel.h"
#include "editor/Theme.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The header's symbol is drawn at the size of the body text beside which it
// stands.
constexpr qreal symbolPoints = 13;
constexpr qreal fieldPoints = 15;
constexpr qreal nothingFoundPoints = 13;
constexpr qreal footerPoints = 11;
constexpr int headerSpacing = 10;
constexpr QMargins headerInsets {18, 14, 18, 14};
constexpr QMargins nothingFoundInsets {0, 20, 0, 20};
constexpr QMargins footerInsets {18, 8, 18, 8};
constexpr qreal cornerRadius = 14;
constexpr qreal shadowOpacity = 0.25;
constexpr qreal shadowRadius = 30;
constexpr qreal shadowOffset = 18;

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

QLabel *label(const QString &text, const QFont &font, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font);
    return result;
}

void setForeground(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

PaletteView::PaletteView(PaletteModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_rows(new PaletteListModel(model, this))
    , m_symbol(new QLabel(this))
    , m_field(new QLineEdit(this))
    , m_list(new QListView(this))
    , m_nothingFound(label(tr("Ничего не найдено"), UiStyle::font(nothingFoundPoints), this))
    , m_count(label(QString(), UiStyle::font(footerPoints, QFont::Normal, UiStyle::Design::monospaced), this))
    , m_keys(label(tr("↑↓ выбрать · ⏎ открыть · ⎋ закрыть"),
                   UiStyle::font(footerPoints, QFont::Normal, UiStyle::Design::monospaced), this))
{
    setFixedWidth(cardWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(m_field);

    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Файл или команда…"));
    m_field->setFont(UiStyle::font(fieldPoints));
    m_field->setText(model.query());
    m_field->installEventFilter(this);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(headerInsets);
    header->setSpacing(headerSpacing);
    header->addWidget(m_symbol, 0, Qt::AlignVCenter);
    header->addWidget(m_field, 1, Qt::AlignVCenter);

    m_list->setModel(m_rows);
    m_list->setItemDelegate(new PaletteRow(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // A click on a row must not take the keyboard from the field.
    m_list->setFocusPolicy(Qt::NoFocus);
    // The highlight comes from SelectedRole and is painted by PaletteRow; a selection of the
    // view's own would be a second one beside it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves would arrive only while a button is held, and hovering would do
    // nothing.
    m_list->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    m_list->viewport()->setAutoFillBackground(false);

    m_nothingFound->setAlignment(Qt::AlignCenter);
    m_nothingFound->setContentsMargins(nothingFoundInsets);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(footerInsets);
    footer->addWidget(m_count);
    footer->addStretch(1);
    footer->addWidget(m_keys);

    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    card->addLayout(header);
    m_dividers = {divider(this), divider(this)};
    card->addWidget(m_dividers.first());
    card->addWidget(m_list);
    card->addWidget(m_nothingFound);
    card->addWidget(m_dividers.last());
    card->addLayout(footer);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, float(shadowOpacity)));
    shadow->setBlurRadius(shadowRadius);
    shadow->setOffset(0, shadowOffset);
    setGraphicsEffect(shadow);

    // textEdited reports the user's typing alone, so setText in refreshQuery does not come back to
    // the model as a new query.
    connect(m_field, &QLineEdit::textEdited, &model, &PaletteModel::setQuery);
    connect(m_field, &QLineEdit::returnPressed, &model, &PaletteModel::executeSelected);
    connect(&model, &PaletteModel::queryChanged, this, &PaletteView::refreshQuery);
    // m_rows connected to this signal in its own constructor, and slots run in the order of
    // connection, so refreshResults already finds the new rows.
    connect(&model, &PaletteModel::resultsChanged, this, &PaletteView::refreshResults);
    connect(&model, &PaletteModel::selectedIndexChanged, this, &PaletteView::revealSelected);
    connect(m_list, &QListView::clicked, this, &PaletteView::runRow);
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, &PaletteView::applyTheme);
    // The signals tell only of later changes, so the first state is filled in by hand.
    applyTheme();
    refreshResults();
}

void PaletteView::focusField()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void PaletteView::applyTheme()
{
    // The application palette, not the card's: the card's own palette may
    // not have followed the change of appearance yet.
    const QPalette palette = QGuiApplication::palette();
    // The colour is part of the pixmap, so a new accent needs a new pixmap.
    m_symbol->setPixmap(Symbols::tinted(QStringLiteral("command"), symbolPoints, Theme::accent.resolved(),
                                        devicePixelRatioF()));
    setForeground(m_nothingFound, QPalette::WindowText, UiStyle::secondaryLabel(palette));
    for (QLabel *footerLabel : {m_count, m_keys})
        setForeground(footerLabel, QPalette::WindowText, UiStyle::tertiaryLabel(palette));
    for (QFrame *line : m_dividers)
        setForeground(line, QPalette::WindowText, Theme::hairline.resolved());
    // Lets the card's painted background show through the field.
    setForeground(m_field, QPalette::Base, Qt::transparent);
    update();
}

void PaletteView::refreshQuery()
{
    // setText puts the cursor at the end, so an equal text is left alone: someone typing in the
    // middle of the query keeps their place.
    if (m_field->text() != m_model.query())
        m_field->setText(m_model.query());
}

void PaletteView::refreshResults()
{
    const int count = m_rows->rowCount();
    // The rows under the pointer are new, so the next mouse move must count as entering a row.
    m_hoveredRow = -1;
    m_count->setText(tr("%1 результатов").arg(count));
    m_nothingFound->setVisible(count == 0);
    m_list->setVisible(count > 0);
    // One row's height stands for all: 3 rows of 32 make a list 96 high, and a longer list stops
    // at listMaximumHeight and scrolls.
    const int rowHeight = count > 0 ? m_list->sizeHintForRow(0) : 0;
    m_list->setFixedHeight(std::min(count * rowHeight, listMaximumHeight));
    revealSelected();
}

void PaletteView::revealSelected()
{
    const qsizetype selected = m_model.selectedIndex();
    if (selected >= 0 && selected < m_rows->rowCount())
        m_list->scrollTo(m_rows->index(int(selected)), QAbstractItemView::EnsureVisible);
}

void PaletteView::runRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The clicked row, highlighted or not. The palette closes first so that
    // a text command reaches the editor, which then has the focus again.
    const PaletteModel::Item chosen = m_rows->item(index.row());
    // chosen is a copy: should closing bring new results, a reference into the rows' list would
    // dangle.
    m_model.hide();
    chosen.action();
}

// Acts only when the pointer enters another row. With the pointer on row 2 and the highlight moved
// to 3 by the Down key, a small move inside row 2 changes nothing; entering row 4 highlights 4.
// Outside the rows indexAt gives row -1, which is remembered but selects nothing.
void PaletteView::hoverAt(const QPoint &position)
{
    const int row = m_list->indexAt(position).row();
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    if (row >= 0)
        m_model.select(m_rows->item(row));
}

// Return is left out: it goes on to the field, whose returnPressed runs the selected entry.
bool PaletteView::handleKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Down:
        m_model.moveSelection(1);
        return true;
    case Qt::Key_Up:
        m_model.moveSelection(-1);
        return true;
    case Qt::Key_Escape:
        m_model.hide();
        return true;
    default:
        return false;
    }
}

bool PaletteView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::ShortcutOverride) {
        // The three keys are the palette's while its field has the focus,
        // whatever the window binds to them.
        const auto *key = static_cast<const QKeyEvent *>(event);
        // An accepted override comes back as an ordinary key press instead of setting off a
        // shortcut, and the next branch handles it.
        if (key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_Escape))
            event->accept();
    } else if (watched == m_field && event->type() == QEvent::KeyPress) {
        // True ends the event here, so the field never sees these keys; the others go on to it for
        // editing.
        return handleKey(*static_cast<const QKeyEvent *>(event));
    } else if (watched == m_list->viewport() && event->type() == QEvent::MouseMove) {
        hoverAt(static_cast<const QMouseEvent *>(event)->position().toPoint());
    } else if (watched == m_list->viewport() && event->type() == QEvent::Leave) {
        // Coming back to the same row then highlights it again.
        m_hoveredRow = -1;
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusField();
}

void PaletteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::hairline.resolved(), 1));
    // The card stands in for the other platform's translucent material with
    // the opaque panel colour: without a blur behind it, translucency would
    // only let the dimmed editor text show through.
    painter.setBrush(Theme::panel.resolved());
    // Half a unit inwards puts the outline, 1 wide, between 0 and 1, fully inside the widget
    // instead of half cut off at its edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}
