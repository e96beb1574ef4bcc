#!/bin/sh
# At twice the scale on the 1280 × 800 screen the first window fits on the
# screen, frame included, and carries the program's own icon and class.
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
export QT_SCALE_FACTOR=2
e2e_launch "Untitled"
window=$(e2e_window_id "Untitled")
sleep 0.5
e2e_screenshot "small-screen-at-2x"

# Left, right, top and bottom of the frame around the window.
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
set -- $(xwininfo -id "$window" | awk -F: '/Absolute upper-left|Width|Height/ { print $2 }') $extents
x=$1 y=$2 width=$3 height=$4 left=$5 right=$6 top=$7 bottom=$8
if [ $((x - left)) -lt 0 ] || [ $((y - top)) -lt 0 ] || [ $((x + width + right)) -gt 1280 ] ||
    [ $((y + height + bottom)) -gt 800 ]; then
    echo "the window ${width}x${height}+${x}+${y} (frame $extents) does not fit on the 1280x800 screen" >&2
    exit 1
fi

if ! xprop -id "$window" _NET_WM_ICON | grep -q 'Icon ('; then
    echo "the window has no icon of its own" >&2
    xprop -id "$window" >&2
    exit 1
fi
wmctrl -c "Untitled"
e2e_wait_for_exit
