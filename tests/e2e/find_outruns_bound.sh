#!/bin/sh
# A pattern with runaway backtracking outruns the main thread's time bound:
# the count comes from the search finished in the background, and
# "Заменить все" replaces nothing and says so, the file left as it was.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_ROOT/files"
text="x$(printf 'a%.0s' $(seq 34))x"
printf '%s' "$text" > "$E2E_ROOT/files/runaway.txt"

e2e_start_window_manager
e2e_launch "runaway.txt" "$E2E_ROOT/files/runaway.txt"
window=$(e2e_window_id "runaway.txt")

# The find bar with its replace row; the ".*" switch right of the field.
xdotool key ctrl+alt+f
sleep 0.3
xdotool type --delay 15 "(a|aa)+c|x"
sleep 0.5
# The second "x", at the end of the line, is highlighted only by the whole
# result; the first part of it holds the first "x" alone.
second_x="10x18+563+133"
before=$(e2e_area "$window" "$second_x")
xdotool mousemove --window "$window" 753 69 click 1
e2e_wait_until '[ "$(e2e_area "$window" "$second_x")" != "$before" ]' 60
e2e_screenshot find-outruns-bound-counter "$window"

xdotool mousemove --window "$window" 330 96 click 1
xdotool type --delay 15 "y"
# The notice comes in a banner row above the text.
banner="600x20+245+116"
before=$(e2e_area "$window" "$banner")
xdotool mousemove --window "$window" 550 96 click 1
e2e_wait_until '[ "$(e2e_area "$window" "$banner")" != "$before" ]' 30
e2e_screenshot find-outruns-bound-replace-all "$window"
# Past the autosave: an edit would have reached the file by now.
sleep 1.5
e2e_expect_file "$E2E_ROOT/files/runaway.txt" "$text"

xdotool key Escape
wmctrl -c "runaway.txt"
e2e_wait_for_exit
e2e_expect_file "$E2E_ROOT/files/runaway.txt" "$text"
