/*
 * Shows a one-field card whose visibility follows the state's goToLineVisible. Escape, or Return
 * without a usable number, only clears that flag; the box itself is hidden when the change signal
 * brings control to refresh(). A usable number goes to the state's goToLine() instead.
 */
#include "GoToLineView.h"

#include "ui/shared/FloatingCard.h"
#include "ui/shared/Symbols.h"

#include "app/AppState.h"
#include "app/GoToLineInput.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int spacing = 8;
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 10;
constexpr qreal fieldPoints = 14;
constexpr FloatingCard::Look look {.cornerRadius = 12, .shadowOpacity = 0.2, .shadowBlur = 20, .shadowOffset = 10};

} // namespace

GoToLineView::GoToLineView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_field(new QLineEdit(this))
    , m_symbol(new QLabel(this))
{
    setFixedWidth(boxWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Without a frame, and with the transparent base set in applyTheme(), the card painted by
    // paintEvent() shows through the field.
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Номер строки"));
    m_field->setFont(UiStyle::font(fieldPoints, QFont::Normal, UiStyle::Design::monospaced));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(spacing);
    layout->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    layout->addWidget(m_symbol);
    layout->addWidget(m_field, 1);

    FloatingCard::addShadow(*this, look);

    connect(m_field, &QLineEdit::returnPressed, this, &GoToLineView::submit);
    connect(&app, &AppState::goToLineVisibleChanged, this, &GoToLineView::refresh);
    connect(Theme::instance(), &Theme::appearanceChanged, this, &GoToLineView::applyTheme);
    applyTheme();
    // A new child of a window not yet shown does not count as hidden, so this call hides the box
    // while the flag is off.
    refresh();
}

void GoToLineView::paintEvent(QPaintEvent *)
{
    FloatingCard::paint(*this, look);
}

// The line edit does not use Escape, so the key comes up from the focused field to the box.
void GoToLineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_app.setGoToLineVisible(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GoToLineView::refresh()
{
    const bool visible = m_app.goToLineVisible();
    // A signal that changes nothing must not clear what is being typed.
    if (visible == !isHidden())
        return;
    // Nothing typed survives a closing: each showing starts empty.
    m_field->clear();
    setVisible(visible);
    if (visible)
        m_field->setFocus(Qt::OtherFocusReason);
}

void GoToLineView::applyTheme()
{
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    // The pixmap has its colour drawn in, so a new appearance needs a new one.
    m_symbol->setPixmap(
        Symbols::tinted(QStringLiteral("arrow.right.to.line"), fieldPoints, Theme::accent.resolved(), devicePixelRatioF()));
    update();
}

void GoToLineView::submit()
{
    if (const auto line = GoToLineInput::lineNumber(m_field->text()))
        m_app.goToLine(*line);
    else
        m_app.setGoToLineVisible(false);
}
