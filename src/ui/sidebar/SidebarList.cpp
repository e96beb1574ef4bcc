#include "SidebarList.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>

SidebarList::SidebarList(QWidget *parent)
    : QListView(parent)
{
    setDragDropOverwriteMode(true);
    // A left click takes the focus below; a right-click leaves it where it
    // was, so typing after a menu item still goes to the document.
    setFocusPolicy(Qt::TabFocus);
}

void SidebarList::dragMoveEvent(QDragMoveEvent *event)
{
    // The list's own handling scrolls near the edges; only its verdict is replaced.
    QListView::dragMoveEvent(event);
    const QModelIndex target = indexAt(event->position().toPoint());
    if (model() && model()->canDropMimeData(event->mimeData(), event->dropAction(), -1, -1, target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarList::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey || !currentIndex().isValid()) {
        QListView::keyPressEvent(event);
        return;
    }
    scrollTo(currentIndex());
    Q_EMIT customContextMenuRequested(visualRect(currentIndex()).center());
}

// Selecting the row would open its note before any item of the menu is chosen.
void SidebarList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    QListView::mousePressEvent(event);
}

void SidebarList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        event->accept();
    else
        QListView::mouseReleaseEvent(event);
}
