#!/bin/sh
# The find bar walked with Tab alone: the query, Tab through the switches and
# buttons to the replacement, Tab to "Заменить все" and Space replaces every
# match; Tab from there goes round to the search field, not into the text.
# A right-click on an inactive note and "Дублировать" copies it without
# opening it; the Menu key opens the menu of the list's row from the keyboard.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_NOTES"
printf 'Beta\nline\n' >"$E2E_NOTES/Beta.txt"
touch -d '2 hours ago' "$E2E_NOTES/Beta.txt"
note="$E2E_NOTES/Alpha.txt"
printf 'Alpha\ncat and cat\n' >"$note"

e2e_start_window_manager
e2e_launch "Alpha"
window=$(e2e_window_id "Alpha")

xdotool key ctrl+alt+f
sleep 0.3
xdotool type --delay 50 "cat"
# Aa, .*, \b, previous, next, close, then the replacement field.
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab
xdotool type --delay 50 "dog"
xdotool key --delay 50 Tab Tab
sleep 0.3
e2e_screenshot find-bar-tab-walk "$window"
xdotool key space
e2e_wait_for_text "$note" "$(printf 'Alpha\ndog and dog')"
xdotool key Tab
xdotool type --delay 50 "zz"
# Longer than the autosave's pause: a key that reached the text would be on disk.
sleep 1.5
e2e_wait_for_text "$note" "$(printf 'Alpha\ndog and dog')"
xdotool key Escape

# Beta is the second row of the sidebar; "Дублировать" is the third item of
# its menu, which opens at the pointer.
xdotool mousemove --window "$window" 100 177 click 3
sleep 0.5
e2e_screenshot sidebar-note-menu
xdotool mousemove_relative 40 56 click 1
e2e_wait_for_text "$E2E_NOTES/Beta copy.txt" "$(printf 'Beta\nline')"
sleep 0.5
if [ "$(e2e_window_id "Alpha")" != "$window" ]; then
    echo "the window's title changed from Alpha:" >&2
    wmctrl -l >&2
    exit 1
fi

# From the sidebar's search field Tab reaches the list, on the active note's
# row; the Menu key opens that row's menu and the arrows pick "Дублировать".
xdotool mousemove --window "$window" 120 69 click 1
xdotool key Tab
sleep 0.3
xdotool key Menu
sleep 0.5
e2e_screenshot sidebar-keyboard-menu
xdotool key --delay 100 Down Down Down Return
e2e_wait_for_text "$E2E_NOTES/Alpha copy.txt" "$(printf 'Alpha\ndog and dog')"
e2e_wait_for_window "Alpha"

wmctrl -c "Alpha"
e2e_wait_for_exit
e2e_expect_file "$note" "$(printf 'Alpha\ndog and dog')"
