#pragma once

#include "ui/shared/SymbolButton.h"

class AppState;
class QAction;
class QActionGroup;
class QMenu;

// The view options beside the palette field: the appearance, the invisible
// characters, the line numbers and the minimap. The menu shows the current
// values whenever it opens, whoever changed them.
class OptionsMenuButton : public SymbolButton
{
    Q_OBJECT

public:
    explicit OptionsMenuButton(AppState &app, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }

private:
    QAction *addToggle(const QString &title);
    void refreshMenu();

    AppState &m_app;
    QMenu *m_menu;
    QActionGroup *m_appearance;
    QAction *m_showInvisibles;
    QAction *m_showLineNumbers;
    QAction *m_showMinimap;
};
