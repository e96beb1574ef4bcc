#pragma once

#include <functional>

// The quick-note panel as the models reach it: the panel is a widget, so the
// program's entry hands its toggle in here, and the hot key, the menu and the
// palette all call that.
namespace QuickNote {

void setToggle(std::function<void()> toggle);
// Closes the panel when it is open, else opens an empty one; nothing before
// a toggle was handed in.
void toggle();

} // namespace QuickNote

// Registers the combination the settings name (the first one without an
// application state) with the panel's toggle as its action. When it is taken
// and `notifyOnFailure`, the user is told with a notice.
void registerQuickNoteHotKey(bool notifyOnFailure);
