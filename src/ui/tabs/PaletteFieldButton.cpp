/*
 * Paints a rounded field with a symbol, a label and a shortcut, leaving the click itself to
 * QAbstractButton. The fonts and the shortcut text are prepared in the constructor and shared by
 * sizeHint() and paintEvent(). Painting fixes both ends first, the symbol at the left and the
 * shortcut at the right, and the label gets what remains between them.
 */
#include "PaletteFieldButton.h"

#include "ui/shared/Symbols.h"

#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int fieldWidth = 230;
constexpr int horizontalInset = 9;
constexpr int verticalInset = 4;
constexpr int spacing = 6;
constexpr qreal symbolPoints = 10;
constexpr qreal cornerRadius = 8;
constexpr qreal shortcutOpacity = 0.6;

} // namespace

PaletteFieldButton::PaletteFieldButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_labelFont(UiStyle::font(11.5))
    , m_shortcutFont(UiStyle::font(10.5, QFont::Normal, UiStyle::Design::monospaced))
    , m_shortcut(Shortcuts::text(Shortcuts::Command::palette))
{
    setText(tr("Файл или команда…"));
    setToolTip(tr("Палитра файлов и команд (%1)").arg(m_shortcut));
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(fieldWidth);
    // Colours are resolved at each paint, so a repaint is enough to follow a change of appearance.
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QSize PaletteFieldButton::sizeHint() const
{
    const int content = std::max({QFontMetrics(m_labelFont).height(), QFontMetrics(m_shortcutFont).height(),
                                  int(symbolPoints)});
    return {fieldWidth, content + 2 * verticalInset};
}

void PaletteFieldButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one unit wide is centred on its path: half a unit inwards, the outline falls wholly
    // inside the widget.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::hairline.resolved(), 1));
    painter.setBrush(Theme::inputWell.resolved());
    painter.drawRoundedRect(shape, cornerRadius, cornerRadius);

    const QColor color = Theme::statusText.resolved();
    const qreal middle = height() / 2.0;
    qreal x = horizontalInset;
    painter.drawPixmap(QPointF(x, middle - symbolPoints / 2),
                       Symbols::tinted(QStringLiteral("magnifyingglass"), symbolPoints, color, devicePixelRatioF()));
    x += symbolPoints + spacing;

    painter.setFont(m_shortcutFont);
    // Measured before the label because it decides the label's room. With a shortcut 20 wide, it
    // starts at 230 - 9 - 20 = 201; the label starts at 9 + 10 + 6 = 25 and gets 201 - 25 - 6 =
    // 170.
    const qreal shortcutWidth = painter.fontMetrics().horizontalAdvance(m_shortcut);
    const qreal shortcutLeft = width() - horizontalInset - shortcutWidth;
    painter.setPen(color);
    // Set before the text is elided, since fontMetrics() follows the painter's current font.
    painter.setFont(m_labelFont);
    const int labelWidth = int(shortcutLeft - x - spacing);
    painter.drawText(QRectF(x, 0, labelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, labelWidth));
    // Opacity holds for everything drawn afterwards, so the shortcut comes last.
    painter.setOpacity(shortcutOpacity);
    painter.setFont(m_shortcutFont);
    painter.drawText(QRectF(shortcutLeft, 0, shortcutWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_shortcut);
}
