#pragma once

#include <QListView>

// The sidebar's list. The plain list accepts a hovering drag only where it
// would draw a drop indicator, and the section headers take drops without
// one; a drag whose hover is refused is cancelled by the system before it is
// dropped, so here the hover is accepted wherever the model would take the
// drop. The whole row counts as the target, never the gap above or below it.
class SidebarList : public QListView
{
    Q_OBJECT

public:
    explicit SidebarList(QWidget *parent = nullptr);

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
};
