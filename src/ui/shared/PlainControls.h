#pragma once

#include "look/UiStyle.h"

#include <QString>

class QColor;
class QToolButton;
class QWidget;

// The small pieces the bars are made of.
namespace PlainControls {

// A borderless button with `text` that never takes the keyboard focus from
// the editor or the field beside it.
QToolButton *button(const QString &text, const QString &toolTip, QWidget *parent);

// Draws the texts of `widget` and its children in `color`.
void setForeground(QWidget *widget, const QColor &color);

// Draws the texts of `label` in the colour of `rank`, now and after every
// change of the appearance.
void setRank(QWidget &label, UiStyle::Rank rank);

} // namespace PlainControls
