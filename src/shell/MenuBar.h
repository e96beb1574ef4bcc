#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class AppState;
class QMenuBar;

// The program's menus: "Файл", "Правка", "Вид", "Текст" and "Справка", built
// from one table. Every item calls one operation of the state or sends a text
// command to the widget with the keyboard focus in its window (for a row
// chosen in a menu, the one that had it before the menu opened); no item is
// ever disabled, and check marks follow the state whoever changes it. The
// shortcuts work in every window of the program, save that the commands on
// the main window's tabs and views do nothing in the quick-note panel, and
// "Закрыть вкладку" typed in another window closes that window.
class MenuBar
{
    Q_DECLARE_TR_FUNCTIONS(MenuBar)

public:
    // Opens the window with the identifier ("shortcuts" or "settings"), or
    // brings the one already open forward.
    using OpenWindow = std::function<void(const QString &id)>;

    static void build(QMenuBar *bar, AppState &app, OpenWindow openWindow);
};
