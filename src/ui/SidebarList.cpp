#include "SidebarList.h"

#include <QDragMoveEvent>

SidebarList::SidebarList(QWidget *parent)
    : QListView(parent)
{
    setDragDropOverwriteMode(true);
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
