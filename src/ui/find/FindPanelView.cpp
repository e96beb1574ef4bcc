/*
 * Builds the find bar and keeps it in step with the find model in both directions. What the user
 * does calls the model, and the model's change signals come back to refresh(), which rewrites the
 * controls from the model's state. A changed query also schedules a search after a delay, while a
 * click on a switch searches at once. refresh() has the replace row made or removed as the mode
 * changes, so m_replaceRow and m_replaceField are either both set or both null. Keys pressed in
 * the two fields are caught by eventFilter(), before the fields see them.
 */
#include "FindPanelView.h"

#include "ui/shared/PlainControls.h"
#include "ui/shared/SymbolButton.h"

#include "app/FindModel.h"
#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int rowSpacing = 6;
constexpr int controlSpacing = 8;
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 6;
constexpr int minimumFieldWidth = 160;
constexpr qreal smallControlPoints = 11;
constexpr qreal counterPoints = 11;
constexpr int minimumCounterWidth = 56;
constexpr qreal symbolPoints = 12;
constexpr QSize symbolFrame {20, 20};
constexpr qreal outlineRadius = 6;
constexpr qreal outlineWidth = 1.5;

using PlainControls::setForeground;

// The bar's buttons take the focus from Tab (Space then presses them) but
// never from a click, which leaves the focus in the field or the document.
template<typename Button>
Button *tabFocusable(Button *button)
{
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The bar's tint is the accent colour, and its buttons show only their symbols.
SymbolButton *symbolButton(const QString &symbolName, const QString &toolTip, QWidget *parent)
{
    auto *button = tabFocusable(new SymbolButton(symbolName, symbolPoints, symbolFrame, parent));
    button->setToolTip(toolTip);
    button->setColor(Theme::accent);
    return button;
}

// Key_Enter is the one on the numeric keypad, so both count.
bool isReturn(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Goes by layout order. Items without a widget, such as the stretch of the replace row, are
// skipped, and so are controls that Tab cannot reach, such as the counter.
void appendFocusable(QList<QWidget *> &order, const QLayout *row)
{
    for (int index = 0; index < row->count(); ++index) {
        QWidget *control = row->itemAt(index)->widget();
        if (control && (control->focusPolicy() & Qt::TabFocus))
            order.append(control);
    }
}

} // namespace

// addSwitch() runs in the initializer list and reads m_model, so m_model must stay declared before
// the three switches.
FindPanelView::FindPanelView(FindModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_searchField(new QLineEdit(this))
    , m_caseSensitive(addSwitch(QStringLiteral("Aa"), tr("Учитывать регистр"), &FindModel::setCaseSensitive))
    , m_useRegex(addSwitch(QStringLiteral(".*"), tr("Регулярное выражение"), &FindModel::setUseRegex))
    , m_wholeWord(addSwitch(QStringLiteral("\\b"), tr("Целое слово"), &FindModel::setWholeWord))
    , m_counter(new QLabel(this))
{
    setAutoFillBackground(true);
    setFont(UiStyle::font(smallControlPoints));

    m_searchField->setPlaceholderText(tr("Найти"));
    m_searchField->setMinimumWidth(minimumFieldWidth);
    m_searchField->installEventFilter(this);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setFont(UiStyle::font(counterPoints, QFont::Normal, UiStyle::Design::monospaced));
    // The minimum width, with the monospaced font, keeps the buttons after the counter from
    // shifting at each change of the count while its text fits.
    m_counter->setMinimumWidth(minimumCounterWidth);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlainControls::setRank(*m_counter, UiStyle::Rank::secondary);

    using Shortcuts::Command;
    auto *previous = symbolButton(QStringLiteral("chevron.up"),
                                  tr("Предыдущее (%1)").arg(Shortcuts::text(Command::findPrevious)), this);
    auto *next =
        symbolButton(QStringLiteral("chevron.down"), tr("Следующее (%1)").arg(Shortcuts::text(Command::findNext)), this);
    auto *close = symbolButton(QStringLiteral("xmark"), tr("Закрыть (Esc)"), this);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(controlSpacing);
    searchRow->addWidget(m_searchField, 1);
    // This order is both the order on screen and the order in which Tab visits the controls, as
    // focusOrder() reads it back from the layout.
    for (QWidget *control : {static_cast<QWidget *>(m_caseSensitive), static_cast<QWidget *>(m_useRegex),
                             static_cast<QWidget *>(m_wholeWord), static_cast<QWidget *>(m_counter),
                             static_cast<QWidget *>(previous), static_cast<QWidget *>(next),
                             static_cast<QWidget *>(close)})
        searchRow->addWidget(control);

    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(rowSpacing);
    rows->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    rows->addLayout(searchRow);

    // textEdited tells only of the user's own edits, so the setText() calls in refresh() do not
    // write back to the model.
    connect(m_searchField, &QLineEdit::textEdited, &m_model, &FindModel::setQuery);
    connect(previous, &QAbstractButton::clicked, &m_model, [this] { m_model.step(-1); });
    connect(next, &QAbstractButton::clicked, &m_model, [this] { m_model.step(+1); });
    connect(close, &QAbstractButton::clicked, &m_model, &FindModel::hide);

    // Queued, so that the bar asks for the search only after the model has
    // finished telling of the change.
    connect(
        &model, &FindModel::queryChanged, this, [this] { m_model.scheduleRecompute(m_model.limits().queryDelay); },
        Qt::QueuedConnection);
    connect(&model, &FindModel::focusRequestChanged, this, &FindPanelView::focusSearchField);
    // Whichever of these signals comes, refresh() rewrites everything; a model property newly
    // shown in the bar needs its signal in this list.
    for (const auto changed :
         {&FindModel::isVisibleChanged, &FindModel::showReplaceChanged, &FindModel::queryChanged,
          &FindModel::replacementChanged, &FindModel::caseSensitiveChanged, &FindModel::useRegexChanged,
          &FindModel::wholeWordChanged, &FindModel::counterTextChanged, &FindModel::isInvalidChanged})
        connect(&model, changed, this, &FindPanelView::refresh);
    connect(Theme::instance(), &Theme::appearanceChanged, this, &FindPanelView::applyTheme);
    applyTheme();
    // Starting from hidden makes the next refresh() take an already visible model for an
    // appearance, and so focus the field.
    setVisible(false);
    refresh();
}

QToolButton *FindPanelView::addSwitch(const QString &title, const QString &toolTip, void (FindModel::*set)(bool))
{
    auto *button = tabFocusable(PlainControls::button(title, toolTip, this));
    button->setCheckable(true);
    FindModel *model = &m_model;
    // clicked, unlike toggled, is not emitted by setChecked(), so refresh() can set the button
    // without setting the model or searching again. The setter runs before the search, which has
    // to see the new value.
    connect(button, &QToolButton::clicked, model, [model, set](bool on) {
        (model->*set)(on);
        model->recomputeNow();
    });
    return button;
}

void FindPanelView::refresh()
{
    // Must be read before setVisible() changes the answer. isHidden() tells of the bar itself,
    // whereas isVisible() is false also while the window around it is not shown.
    const bool appearing = m_model.isVisible() && isHidden();
    setVisible(m_model.isVisible());
    // Comes before the texts are filled in, since it creates or clears m_replaceField.
    showReplaceRow(m_model.showReplace());

    // Written only when different: setText() moves the caret to the end and drops the selection,
    // which would disturb typing in the middle of the text.
    if (m_searchField->text() != m_model.query())
        m_searchField->setText(m_model.query());
    if (m_replaceField && m_replaceField->text() != m_model.replacement())
        m_replaceField->setText(m_model.replacement());
    const QColor accent = Theme::accent.resolved();
    // The application's palette: at a change of the appearance the bar's own
    // takes the new colours only after this.
    const QColor text = QGuiApplication::palette().color(QPalette::ButtonText);
    for (const auto &[button, on] : {std::pair {m_caseSensitive, m_model.caseSensitive()},
                                     std::pair {m_useRegex, m_model.useRegex()},
                                     std::pair {m_wholeWord, m_model.wholeWord()}}) {
        button->setChecked(on);
        setForeground(button, on ? accent : text);
    }
    m_counter->setText(m_model.counterText());
    // An invalid pattern changes nothing in the field itself, so the repaint that adds or removes
    // the outline has to be asked for.
    m_searchField->update();
    // Done last, so that the field already holds the model's query when its text is selected.
    // Later refreshes of a visible bar leave the focus where it is.
    if (appearing)
        focusSearchField();
}

void FindPanelView::showReplaceRow(bool show)
{
    // refresh() calls this at every change, so a row already in the wanted state is kept, with its
    // focus and caret.
    if (show == (m_replaceRow != nullptr))
        return;
    if (!show) {
        // Absent, not merely hidden: the row leaves the focus chain too.
        m_replaceRow->hide();
        // The deletion waits for the event loop, so a handler of one of the row's own controls can
        // still finish. The pointers are cleared at once, and the rest of the class treats the row
        // as gone.
        m_replaceRow->deleteLater();
        m_replaceRow = nullptr;
        m_replaceField = nullptr;
        return;
    }
    m_replaceRow = new QWidget(this);
    m_replaceField = new QLineEdit(m_replaceRow);
    m_replaceField->setPlaceholderText(tr("Заменить на"));
    m_replaceField->setMinimumWidth(minimumFieldWidth);
    m_replaceField->setText(m_model.replacement());
    // The same filter as on the search field; eventFilter() tells the two apart by the watched
    // object.
    m_replaceField->installEventFilter(this);
    auto *replace = tabFocusable(new QPushButton(tr("Заменить"), m_replaceRow));
    auto *replaceAll = tabFocusable(new QPushButton(tr("Заменить все"), m_replaceRow));
    auto *row = new QHBoxLayout(m_replaceRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlSpacing);
    row->addWidget(m_replaceField);
    row->addWidget(replace);
    row->addWidget(replaceAll);
    row->addStretch(1);
    connect(m_replaceField, &QLineEdit::textEdited, &m_model, &FindModel::setReplacement);
    connect(replace, &QPushButton::clicked, &m_model, &FindModel::replaceCurrent);
    connect(replaceAll, &QPushButton::clicked, &m_model, &FindModel::replaceAll);
    // The cast relies on the vertical layout set in the constructor. Adding the row to it also
    // gets the row shown when the bar is already visible, so there is no show() here.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_replaceRow);
}

QList<QWidget *> FindPanelView::focusOrder() const
{
    QList<QWidget *> order;
    // Item 0 is the search row, the first one added in the constructor.
    appendFocusable(order, layout()->itemAt(0)->layout());
    if (m_replaceRow)
        appendFocusable(order, m_replaceRow->layout());
    return order;
}

bool FindPanelView::focusNextPrevChild(bool next)
{
    // Tab goes round the bar and never on into the document below it. While
    // the bar hides itself the focus goes on as anywhere else.
    const QList<QWidget *> order = focusOrder();
    // Gives -1 when the focus is on none of the bar's controls; the base class then handles the
    // Tab.
    const qsizetype at = order.indexOf(QApplication::focusWidget());
    if (!isVisible() || at < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = order.size();
    // Going back is count - 1 steps forward, which keeps the index from turning negative. Without
    // the replace row there are 7 controls: Backtab from the first gives (0 + 6) % 7 = 6, the
    // last, and Tab from the last gives (6 + 1) % 7 = 0.
    order.at((at + (next ? 1 : count - 1)) % count)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FindPanelView::keyPressEvent(QKeyEvent *event)
{
    // Esc on a focused button of the bar closes it, as it does in its fields.
    if (event->key() == Qt::Key_Escape) {
        m_model.hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindPanelView::focusSearchField()
{
    // The last query comes selected, so that a new one typed replaces it
    // instead of being added to its end.
    m_searchField->setFocus(Qt::OtherFocusReason);
    m_searchField->selectAll();
}

// The resolved colours are stored in the palette and on the switches, so each change of the
// appearance has to set them again; refresh() does the switches.
void FindPanelView::applyTheme()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel.resolved());
    palette.setColor(QPalette::Highlight, Theme::accent.resolved());
    setPalette(palette);
    refresh();
}

void FindPanelView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::panel.resolved());
}

bool FindPanelView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchField && event->type() == QEvent::Paint) {
        // The field paints itself first (event() skips the filters), then the
        // outline goes on top of it.
        m_searchField->event(event);
        if (m_model.isInvalid())
            paintOutline(*m_searchField);
        // Stops the event here: delivered on, it would make the field paint a second time, over
        // the outline.
        return true;
    }
    // Paint events of the replacement field pass through here too and are left to it.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (key.key() == Qt::Key_Escape) {
        m_model.hide();
        return true;
    }
    if (isReturn(key) && watched == m_searchField) {
        // Return goes to the next match and Shift+Return to the previous one, with the focus
        // staying in the field.
        m_model.step(key.modifiers() & Qt::ShiftModifier ? -1 : +1);
        return true;
    }
    if (isReturn(key) && watched == m_replaceField) {
        m_model.replaceCurrent();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FindPanelView::paintOutline(QWidget &field)
{
    QPainter painter(&field);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, outlineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so half its width, 1.5 / 2 = 0.75, is taken off each side;
    // otherwise the outer half of the line would be clipped at the field's edge.
    const qreal inset = outlineWidth / 2;
    painter.drawRoundedRect(QRectF(field.rect()).adjusted(inset, inset, -inset, -inset), outlineRadius, outlineRadius);
}
