#!/bin/sh
# Keys that scroll a long C file move the minimap's box and colour the lines
# they bring into view, as the wheel does.
. "$(dirname "$0")/lib.inc"
APP="$1"

file="$E2E_ROOT/long.c"
awk 'BEGIN { for (i = 1; i <= 17000; i++) printf "int value_%05d = %d; /* line %d */\n", i, i, i }' >"$file"
e2e_start_window_manager
e2e_launch "long.c" "$file"
window=$(e2e_window_id "long.c")
sleep 0.5
width=$(xwininfo -id "$window" | awk -F: '/Width/ { print $2 + 0 }')
height=$(xwininfo -id "$window" | awk -F: '/Height/ { print $2 + 0 }')
strip="40x$((height - 120))+$((width - 46))+90"
before=$(e2e_area "$window" "$strip")

xdotool key ctrl+End
sleep 0.8
e2e_screenshot "keyboard-scroll-ctrl-end" "$window"
if [ "$(e2e_area "$window" "$strip")" = "$before" ]; then
    echo "the minimap's box stayed where it was after Ctrl+End" >&2
    exit 1
fi
# The keyword colour of the light appearance among the last lines.
shots="$(dirname "$APP")/../../screenshots/e2e"
if ! convert "$shots/keyboard-scroll-ctrl-end.png" -crop "600x300+300+$((height - 360))" -unique-colors txt:- |
    grep -qi '#B0500E'; then
    echo "the end of the file is not coloured after Ctrl+End" >&2
    exit 1
fi
wmctrl -c "long.c"
e2e_wait_for_exit
