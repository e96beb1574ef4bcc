#pragma once

#include "app/AppearanceMode.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QAbstractItemView;
class QMenu;
class QImage;
class QWidget;

namespace ViewTestSupport {

// Switches the application between its light and dark palettes.
void setAppearance(AppearanceMode mode);

// The texts a person reads in `view`, left to right then top to bottom: every
// visible label, button and line edit (its text, else its placeholder).
QStringList visibleTexts(const QWidget &view);

// Types `text` into `widget` one character at a time as key presses that
// carry the text, as a keyboard does for any script.
void typeText(QWidget &widget, const QString &text);

// The visible button whose tooltip is `toolTip`; fails the test when absent.
QAbstractButton *buttonWithToolTip(const QWidget &view, const QString &toolTip);

// Renders `view` and saves the image as <test binary folder>/screenshots/<name>.png.
QImage saveScreenshot(QWidget &view, const QString &name);

// Whether two colours are the same to within `tolerance` per channel.
bool near(const QColor &a, const QColor &b, int tolerance = 2);

// The context menu a right-click at `position` of the view's rows opens.
QMenu *openContextMenu(QAbstractItemView *view, const QPoint &position);

// The texts of the menu's items, separators left out.
QStringList actionTexts(const QMenu &menu);

// Triggers the item reached through the menu's items titled `path`, then
// closes the menu.
void choose(QMenu *menu, const QStringList &path);

} // namespace ViewTestSupport
