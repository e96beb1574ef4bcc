#pragma once

#include <functional>

class AppState;

// The quick-note panel as the models reach it: the panel is a widget, so the
// program's entry hands its toggle in here, and the hot key, the menu and the
// palette all call that.
namespace QuickNote {

void setToggle(std::function<void()> toggle);
// Closes the panel when it is open, else opens an empty one; nothing before
// a toggle was handed in.
void toggle();

} // namespace QuickNote

// Registers the combination the settings of `state` name (the first one
// without a state) with the panel's toggle as its action. When it is taken
// and `notifyOnFailure`, the user is told with a notice of `state`.
void registerQuickNoteHotKey(AppState *state, bool notifyOnFailure);
