#!/bin/sh
# An HTML clipboard the toolkit takes seconds to read (a table of 6.7 KB with
# large spans): the paste gives its cells' text at once, the next keystroke
# reaches the disk within the autosave delay and a second, and the program
# quits at once while the abandoned reading still runs.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_NOTES"
printf 'Paste\n' >"$E2E_NOTES/Paste.txt"
table="$(dirname "$0")/../editor/data/paste/slow-table.html"

e2e_start_window_manager
e2e_launch "Paste"
window=$(e2e_window_id "Paste")
xclip -selection clipboard -t text/html "$table" >/dev/null 2>&1

xdotool key ctrl+End ctrl+v
start=$(date +%s%N)
xdotool type --delay 15 "!"
if ! e2e_wait_until 'tail -n 1 "$E2E_NOTES/Paste.txt" | grep -qx "cell 34.3!"'; then
    echo "the note ends with:" >&2
    tail -n 3 "$E2E_NOTES/Paste.txt" >&2
    exit 1
fi
e2e_expect_within_ms 1800 "$start" "the way to the disk of the keystroke after the paste"
if [ "$(sed -n 2,3p "$E2E_NOTES/Paste.txt")" != "$(printf 'cell 0.0\ncell 0.1')" ]; then
    head -n 5 "$E2E_NOTES/Paste.txt" >&2
    exit 1
fi
e2e_screenshot paste-slow-html "$window"

start=$(date +%s%N)
xdotool key ctrl+q
e2e_wait_for_exit
e2e_expect_within_ms 3000 "$start" "quitting"
