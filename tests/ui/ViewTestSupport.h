#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "UiTestSupport.h"

#include <gtest/gtest.h>

// Driving views as a person does: typing, opening context menus and picking
// their items by the texts they show.
namespace ViewTestSupport {

using UiTestSupport::typeText;

// The context menu a right-click at `position` of `widget` opens.
inline QMenu *openContextMenu(QWidget *widget, const QPoint &position)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The context menu a right-click at `position` of the view's rows opens.
inline QMenu *openContextMenu(QAbstractItemView *view, const QPoint &position)
{
    return openContextMenu(view->viewport(), position);
}

inline QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts.append(action->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    return texts;
}

// Triggers the item reached through the menu's items titled `path`, then
// closes the menu.
inline void choose(QMenu *menu, const QStringList &path)
{
    ASSERT_NE(menu, nullptr);
    QMenu *current = menu;
    for (qsizetype step = 0; step < path.size(); ++step) {
        QAction *found = nullptr;
        for (QAction *action : current->actions()) {
            if (action->text().replace(QStringLiteral("&&"), QStringLiteral("&")) == path.at(step))
                found = action;
        }
        ASSERT_NE(found, nullptr) << path.at(step).toStdString();
        if (step + 1 < path.size()) {
            current = found->menu();
            ASSERT_NE(current, nullptr) << path.at(step).toStdString();
        } else {
            found->trigger();
        }
    }
    menu->close();
}

} // namespace ViewTestSupport
