#!/bin/sh
# A day with notes: the first start makes a note in an empty notes folder; a
# note is renamed after its first line 5 s after its last save; a new
# subfolder takes a second note dragged onto its header; the search finds a
# note by a word of its text.
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
e2e_launch "Untitled"
if [ "$(ls -A "$E2E_NOTES")" != "Untitled.txt" ] || [ -s "$E2E_NOTES/Untitled.txt" ]; then
    echo "the first start should make one empty note:" >&2
    ls -la "$E2E_NOTES" >&2
    exit 1
fi

xdotool type --delay 15 "Groceries"
xdotool key Return
xdotool type --delay 15 "milk and bread"
# The autosave writes the note under its old name; the rename follows later.
e2e_wait_for_text "$E2E_NOTES/Untitled.txt" "$(printf 'Groceries\nmilk and bread')"
e2e_wait_for_text "$E2E_NOTES/Groceries.txt" "$(printf 'Groceries\nmilk and bread')"
e2e_wait_for_window "Groceries"
e2e_expect_no_file "$E2E_NOTES/Untitled.txt"

# The new-folder button sits at the top of the sidebar, beside the new-note one.
window=$(e2e_window_id "Groceries")
xdotool mousemove --window "$window" 188 38 click 1
e2e_wait_for_window "Новая папка"
xdotool type --delay 15 "work"
xdotool key Return
e2e_wait_until '[ -d "$E2E_NOTES/work" ]'

xdotool windowactivate --sync "$window"
xdotool key ctrl+n
e2e_wait_for_window "Untitled"
xdotool type --delay 15 "Meeting"
xdotool key Return
xdotool type --delay 15 "agenda budget"
e2e_wait_for_text "$E2E_NOTES/Meeting.txt" "$(printf 'Meeting\nagenda budget')"
e2e_wait_for_window "Meeting"

# Newest first: the root lists Meeting, then Groceries; the folder follows.
xdotool mousemove --window "$window" 120 133 mousedown 1
for y in 137 142 150 160 170 180 190 200 206 211; do
    xdotool mousemove --window "$window" 60 "$y"
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
e2e_wait_for_text "$E2E_NOTES/work/Meeting.txt" "$(printf 'Meeting\nagenda budget')"
e2e_expect_no_file "$E2E_NOTES/Meeting.txt"
e2e_wait_for_window "Meeting"

# While searching, the one section lists the matches from its first row on.
xdotool mousemove --window "$window" 120 69 click 1
xdotool type --delay 15 "milk"
sleep 0.6
e2e_screenshot sidebar-search "$window"
xdotool mousemove --window "$window" 120 133 click 1
e2e_wait_for_window "Groceries"

wmctrl -c "Groceries"
e2e_wait_for_exit
e2e_expect_file "$E2E_NOTES/Groceries.txt" "$(printf 'Groceries\nmilk and bread')"
e2e_expect_file "$E2E_NOTES/work/Meeting.txt" "$(printf 'Meeting\nagenda budget')"
