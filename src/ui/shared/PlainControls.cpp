/*
 * Builds flat tool buttons and colours texts through the widget's palette. A ranked colour is
 * computed from the application's palette once at the call and again on each appearance change the
 * theme signals.
 */
#include "PlainControls.h"

#include "look/Theme.h"

#include <QGuiApplication>
#include <QToolButton>

namespace PlainControls {

QToolButton *button(const QString &text, const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void setForeground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // Labels draw their text with WindowText and buttons with ButtonText, so both roles are set.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void setRank(QWidget &label, UiStyle::Rank rank)
{
    const auto apply = [&label, rank] {
        // The application's palette, not the label's: the appearance changes
        // before the windows and their labels take the new palette.
        const QPalette palette = QGuiApplication::palette();
        setForeground(&label, rank == UiStyle::Rank::secondary ? UiStyle::secondaryLabel(palette)
                                                               : UiStyle::tertiaryLabel(palette));
    };
    // The first colouring is done directly, so it does not depend on a theme instance. The label
    // is the connection's context, which ends the connection before the captured reference can
    // dangle.
    apply();
    if (Theme *theme = Theme::instance())
        QObject::connect(theme, &Theme::appearanceChanged, &label, apply);
}

} // namespace PlainControls
