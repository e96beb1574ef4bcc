#pragma once

#include <QListView>

// The sidebar's list. The plain list accepts a hovering drag only where it
// would draw a drop indicator, and the section headers take drops without
// one; a drag whose hover is refused is cancelled by the system before it is
// dropped, so here the hover is accepted wherever the model would take the
// drop. The whole row counts as the target, never the gap above or below it.
// A right-click asks for the row's menu and neither selects the row nor
// takes the focus; the Menu key and Shift+F10 ask for the menu of the row the
// keyboard is on.
class SidebarList : public QListView
{
    Q_OBJECT

public:
    explicit SidebarList(QWidget *parent = nullptr);

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
