#!/bin/sh
# A 20 MB file loads under its overlay while the window goes on answering:
# the other tab comes up in the middle of the load, the file's text shows
# once its tab is back, and quitting while it loads ends the program at once
# and leaves the file as it was.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_ROOT/files"
echo "small file" > "$E2E_ROOT/files/small.txt"
# About 19.8 MB of lines of Russian and English words: editable, and read in
# the background.
awk 'BEGIN { for (i = 1; i <= 400000; i++) printf "строка %d of the large file, with words\n", i }' \
    > "$E2E_ROOT/files/large.txt"
large_sum=$(md5sum < "$E2E_ROOT/files/large.txt")

# Whether the program has used no processor time for half a second.
app_idle() {
    before=$(awk '{ print $14 + $15 }' "/proc/$APP_PID/stat")
    sleep 0.5
    [ "$(awk '{ print $14 + $15 }' "/proc/$APP_PID/stat")" = "$before" ]
}

# The number of colours in the top left of the editor, where the first
# lines go: one while the overlay covers it, many once text is drawn.
first_lines_colours() {
    import -window "$(e2e_window_id "large.txt")" -crop 300x120+260+60 -format %k info:
}

e2e_start_window_manager
e2e_start_app "$E2E_ROOT/files/small.txt" "$E2E_ROOT/files/large.txt"
e2e_wait_for_window "large.txt"
e2e_screenshot "large-load-under-way"

# The previous tab while the large file loads, and back.
xdotool key ctrl+Page_Up
e2e_wait_for_window "small.txt"
xdotool key ctrl+Page_Down
e2e_wait_for_window "large.txt"
e2e_wait_until app_idle 60
e2e_screenshot "large-load-done"
if [ "$(first_lines_colours)" -le 2 ]; then
    echo "the large file's text is not shown" >&2
    exit 1
fi

# Quitting while it loads again.
xdotool key ctrl+Page_Up
e2e_wait_for_window "small.txt"
xdotool key ctrl+Page_Down ctrl+q
e2e_wait_for_exit
if [ "$(md5sum < "$E2E_ROOT/files/large.txt")" != "$large_sum" ]; then
    echo "the large file was changed" >&2
    exit 1
fi
