#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace ShellTestSupport {

// The program's shown window titled `title`; a failure of the test when
// there is none.
inline QWidget *shownWindow(const QString &title)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    ADD_FAILURE() << "no window titled " << title.toStdString();
    return nullptr;
}

} // namespace ShellTestSupport
