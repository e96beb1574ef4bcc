#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class AppState;
class QMenuBar;

// The program's menus: "Файл", "Правка", "Вид", "Текст" and "Справка", built
// from one table. Every item calls one operation of the state or sends a text
// command to the widget with the keyboard focus; no item is ever disabled,
// and check marks follow the state whoever changes it. The shortcuts work in
// every window of the program.
class MenuBar
{
    Q_DECLARE_TR_FUNCTIONS(MenuBar)

public:
    // Opens the window with the identifier ("shortcuts" or "settings"), or
    // brings the one already open forward.
    using OpenWindow = std::function<void(const QString &id)>;

    static void build(QMenuBar *bar, AppState &app, OpenWindow openWindow);
};
