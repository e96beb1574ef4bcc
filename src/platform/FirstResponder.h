#pragma once

class QObject;

// Commands that act on whatever holds the keyboard focus: the focused object,
// or the nearest of its parents that has a slot of the command's name, runs
// it. The menus and the palette send their text commands this way, so the
// editor's text view and the quick-note panel's answer alike.
namespace FirstResponder {

// Invokes the argument-less slot `slot` ("sortLines") on the focus object or
// its nearest parent that has it. Returns false when none has it; nothing
// else happens then.
bool send(const char *slot);

// The same from `first` on: for a caller that knows better than the desktop
// where the keyboard is (a chosen menu item runs after its menu has closed,
// when the desktop names no focus window yet).
bool send(const char *slot, QObject *first);

} // namespace FirstResponder
