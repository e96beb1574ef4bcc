#!/bin/sh
# The menu bar's "Текст" → "Сортировать строки" sorts the focused file's lines
# when clicked with the mouse, and again when taken with Down and Return in
# the menu opened by a click; each sort is one step of Ctrl+Z.
. "$(dirname "$0")/lib.inc"
APP="$1"

file="$E2E_ROOT/fruit.txt"
printf 'cherry\napple\nbanana\n' >"$file"
original=$(printf 'cherry\napple\nbanana')
sorted=$(printf 'apple\nbanana\ncherry')

e2e_start_window_manager
e2e_launch "fruit.txt" "$file"
window=$(e2e_window_id "fruit.txt")

# "Текст" is the fourth title of the bar; "Сортировать строки" the first row
# of its menu.
xdotool mousemove --window "$window" 175 10 click 1
sleep 0.5
xdotool mousemove --window "$window" 240 30
sleep 0.3
e2e_screenshot menu-text
xdotool click 1
e2e_wait_for_text "$file" "$sorted"
xdotool key ctrl+z
e2e_wait_for_text "$file" "$original"

xdotool mousemove --window "$window" 175 10 click 1
sleep 0.5
xdotool key Down Return
e2e_wait_for_text "$file" "$sorted"
xdotool key ctrl+z
e2e_wait_for_text "$file" "$original"

wmctrl -c "fruit.txt"
e2e_wait_for_exit
