#!/bin/sh
# With only the Russian layout loaded, whose keys carry no Latin letters,
# the quick-note combination is registered on the key that is N on a US
# keyboard, and pressing it there opens the panel.
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
setxkbmap -layout ru
if ! setxkbmap -query | grep -qx "layout: *ru"; then
    echo "the Russian layout did not load:" >&2
    setxkbmap -query >&2
    exit 1
fi

e2e_launch "Untitled"
if grep -q "registration failed" "$E2E_ROOT/stderr"; then
    cat "$E2E_ROOT/stderr" >&2
    exit 1
fi

# The key that types "т" on the Russian layout is N on a US keyboard.
xdotool key super+ctrl+alt+Cyrillic_te
e2e_wait_for_window "Quick Note"
e2e_wait_for_active_window "Quick Note"
xdotool type --delay 100 "Только русская раскладка"
e2e_screenshot quick-note-ru-only
xdotool key super+ctrl+alt+Cyrillic_te
e2e_expect_file "$E2E_NOTES/Только русская раскладка.txt" "Только русская раскладка"
if wmctrl -l | grep -q "Quick Note"; then
    echo "the hot key did not close the panel" >&2
    exit 1
fi

wmctrl -c "Untitled"
e2e_wait_for_exit
