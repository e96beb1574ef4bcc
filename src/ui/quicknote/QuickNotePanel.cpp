/*
 * Puts each close request to shouldClose and ignores the event on false; with no function set, the
 * panel simply closes.
 */
#include "QuickNotePanel.h"

#include <QCloseEvent>

QuickNotePanel::QuickNotePanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Quick Note"));
    resize(600, 400);
}

void QuickNotePanel::closeEvent(QCloseEvent *event)
{
    if (shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
}
