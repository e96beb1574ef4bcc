/*
 * Builds the palette's card and wires it to the palette model, which holds the query, the results
 * and the highlight. Typing goes to the model as a new query, and the model's signals come back to
 * correct the field, resize the list and scroll to the highlight. An event filter on the field and
 * on the list's viewport catches the arrow keys, Esc and pointer moves, so the field can keep the
 * focus throughout.
 */
#include "PaletteView.h"

#include "PaletteDelegate.h"
#include "PaletteListModel.h"

#include "app/PaletteModel.h"
#include "look/Theme.h"
#include "look/UiStyle.h"
#include "ui/shared/Divider.h"
#include "ui/shared/FloatingCard.h"
#include "ui/shared/PlainControls.h"
#include "ui/shared/Symbols.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr qreal symbolPoints = 15;
constexpr qreal fieldPoints = 15;
constexpr qreal emptyPoints = 13;
constexpr qreal footerPoints = 11;
constexpr int headerSpacing = 10;
constexpr QMargins headerInsets {18, 14, 18, 14};
constexpr int emptyInset = 20;
constexpr QMargins footerInsets {18, 8, 18, 8};
// Used both for the shadow set up in the constructor and for painting the card, so the two stay in
// step.
constexpr FloatingCard::Look look {.cornerRadius = 14, .shadowOpacity = 0.25, .shadowBlur = 30, .shadowOffset = 18};

} // namespace

// The pointer's position is recorded at construction, so a card that opens under a resting pointer
// leaves the highlight alone until the pointer really moves.
PaletteView::PaletteView(PaletteModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_rows(new PaletteListModel(model, this))
    , m_field(new QLineEdit(this))
    , m_list(new QListView(this))
    , m_symbol(new QLabel(this))
    , m_nothingFound(new QLabel(tr("Ничего не найдено"), this))
    , m_count(new QLabel(this))
    , m_keys(new QLabel(tr("↑↓ выбрать · ⏎ открыть · ⎋ закрыть"), this))
    , m_pointer(QCursor::pos())
{
    setFixedWidth(cardWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Файл или команда…"));
    m_field->setFont(UiStyle::font(fieldPoints));
    m_field->setText(model.query());
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    m_field->installEventFilter(this);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(headerInsets);
    header->setSpacing(headerSpacing);
    header->addWidget(m_symbol);
    header->addWidget(m_field, 1);

    m_list->setModel(m_rows);
    // A view does not take ownership of its delegate; having the list as parent gets it deleted
    // with the list.
    m_list->setItemDelegate(new PaletteDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Clicking a row must not take the focus from the field, whose event filter is what handles
    // the arrow keys and Esc.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // refreshResults relies on equal heights too: it multiplies the first row's height by the
    // count.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The highlight comes from the palette model through SelectedRole; a selection kept by the
    // view would be a second one beside it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);

    m_nothingFound->setFont(UiStyle::font(emptyPoints));
    m_nothingFound->setAlignment(Qt::AlignCenter);
    // Its own margin: a label, being a frame, replaces its contents margins
    // with its frame's width when it is polished. Centred, the text keeps the
    // inset only above and below in effect.
    m_nothingFound->setMargin(emptyInset);
    PlainControls::setRank(*m_nothingFound, UiStyle::Rank::secondary);

    const QFont footerFont = UiStyle::font(footerPoints, QFont::Normal, UiStyle::Design::monospaced);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(footerInsets);
    for (QLabel *label : {m_count, m_keys}) {
        label->setFont(footerFont);
        label->setTextFormat(Qt::PlainText);
        PlainControls::setRank(*label, UiStyle::Rank::tertiary);
    }
    footer->addWidget(m_count);
    footer->addStretch(1);
    footer->addWidget(m_keys);

    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    card->addLayout(header);
    card->addWidget(new Divider(Qt::Horizontal, this));
    card->addWidget(m_list);
    card->addWidget(m_nothingFound);
    card->addWidget(new Divider(Qt::Horizontal, this));
    card->addLayout(footer);

    FloatingCard::addShadow(*this, look);

    // textEdited fires for the user's edits only, so the setText calls in this class do not send
    // the query back to the model.
    connect(m_field, &QLineEdit::textEdited, &model, &PaletteModel::setQuery);
    connect(m_field, &QLineEdit::returnPressed, &model, &PaletteModel::executeSelected);
    connect(&model, &PaletteModel::queryChanged, this, [this] {
        // setText moves the cursor to the end, so it is skipped when the texts agree; otherwise
        // typing in the middle of the query would make the cursor jump.
        if (m_field->text() != m_model.query())
            m_field->setText(m_model.query());
    });
    // The row model connected to this signal in its own constructor, which ran earlier, so its
    // rows are already reset when refreshResults measures them.
    connect(&model, &PaletteModel::resultsChanged, this, &PaletteView::refreshResults);
    connect(&model, &PaletteModel::selectedIndexChanged, this, &PaletteView::revealSelected);
    m_list->viewport()->setMouseTracking(true);
    // Mouse events of a list view arrive at its viewport, so the filter has to sit there and not
    // on the list.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, &PaletteView::runRow);
    connect(Theme::instance(), &Theme::appearanceChanged, this, &PaletteView::applyTheme);
    applyTheme();
    refreshResults();
}

void PaletteView::applyTheme()
{
    // The tint is baked into the pixmap, so a change of appearance needs a new one; repainting
    // alone would keep the old colour.
    m_symbol->setPixmap(Symbols::tinted(QStringLiteral("command"), symbolPoints, Theme::accent.resolved(),
                                        devicePixelRatioF()));
    update();
}

void PaletteView::refreshResults()
{
    const int count = m_rows->rowCount();
    m_count->setText(tr("%1 результатов").arg(count));
    m_nothingFound->setVisible(count == 0);
    m_list->setVisible(count > 0);
    const int rowHeight = count > 0 ? m_list->sizeHintForRow(0) : 0;
    // The list is as tall as its rows up to the limit: with rows of 40, 5 results give 200, while
    // 20 would need 800 and get 360, the rest being reached by scrolling.
    m_list->setFixedHeight(std::min(count * rowHeight, listMaximumHeight));
    revealSelected();
}

void PaletteView::revealSelected()
{
    const qsizetype selected = m_model.selectedIndex();
    // An index past the last row is skipped, which covers the empty list: 0 < 0 is false.
    if (selected < m_rows->rowCount())
        m_list->scrollTo(m_rows->index(int(selected)), QAbstractItemView::EnsureVisible);
}

void PaletteView::runRow(const QModelIndex &index)
{
    const QList<PaletteModel::Item> results = m_model.results();
    if (index.row() >= results.size())
        return;
    // The clicked row, highlighted or not; the palette closes first so that
    // a text command reaches the editor.
    const PaletteModel::Item chosen = results.at(index.row());
    // From here on only the local copy of the item is used, so it does not matter whether hiding
    // empties the results.
    m_model.hide();
    chosen.action();
}

void PaletteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

void PaletteView::pointerMoved(const QMouseEvent &event)
{
    // The list also reports the row that a scroll brings under a resting
    // pointer as entered, which would take the highlight back from the arrow
    // keys; only a pointer that has moved picks the row under it.
    const QPoint pointer = event.globalPosition().toPoint();
    if (pointer == m_pointer)
        return;
    m_pointer = pointer;
    // The event came through the viewport's filter, so its position is already in the viewport
    // coordinates that indexAt expects; the screen position serves only to tell whether the
    // pointer moved.
    const QModelIndex index = m_list->indexAt(event.position().toPoint());
    const QList<PaletteModel::Item> results = m_model.results();
    if (index.isValid() && index.row() < results.size())
        m_model.select(results.at(index.row()));
}

bool PaletteView::eventFilter(QObject *watched, QEvent *event)
{
    // The move is not consumed: it falls through to the end, and the list still receives it.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseMove)
        pointerMoved(static_cast<const QMouseEvent &>(*event));
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Returning true keeps a handled key from the line edit. Return is not among them, as it
        // arrives through returnPressed.
        switch (static_cast<QKeyEvent *>(event)->key()) {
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
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteView::paintEvent(QPaintEvent *)
{
    FloatingCard::paint(*this, look);
}
