#!/bin/sh
# Window keys act on the window they are typed in: Ctrl+W and Ctrl+N in the
# quick-note panel touch no tab while Ctrl+D still duplicates the panel's
# line; Ctrl+W in the shortcut reference closes the reference, not a tab,
# and Ctrl+K there brings the main window forward with its palette, which
# Esc closes.
. "$(dirname "$0")/lib.inc"
APP="$1"

setxkbmap -layout us
e2e_start_window_manager
e2e_launch "Untitled"

expect_main_window_untouched() {
    if [ -z "$(e2e_window_id "Untitled")" ] || [ "$(ls "$E2E_NOTES")" != "Untitled.txt" ]; then
        echo "the main window's tab or the notes changed:" >&2
        wmctrl -l >&2
        ls "$E2E_NOTES" >&2
        exit 1
    fi
}

xdotool key super+ctrl+alt+n
e2e_wait_for_window "Quick Note"
e2e_wait_for_active_window "Quick Note"
xdotool type --delay 30 "shopping"
xdotool key ctrl+w ctrl+n ctrl+t
sleep 1
e2e_screenshot window-keys-panel
e2e_wait_for_window "Quick Note" 1
expect_main_window_untouched
xdotool key ctrl+d Escape
e2e_expect_file "$E2E_NOTES/shopping.txt" "$(printf 'shopping\nshopping')"

xdotool windowactivate --sync "$(e2e_window_id "Untitled")"
xdotool key F1
e2e_wait_for_window "Сочетания клавиш"
e2e_wait_for_active_window "Сочетания клавиш"
xdotool key ctrl+w
e2e_wait_until '[ -z "$(e2e_window_id "Сочетания клавиш")" ]'
sleep 0.5
if [ -z "$(e2e_window_id "Untitled")" ]; then
    echo "Ctrl+W in the reference closed the main window's tab:" >&2
    wmctrl -l >&2
    exit 1
fi

xdotool key F1
e2e_wait_for_window "Сочетания клавиш"
e2e_wait_for_active_window "Сочетания клавиш"
xdotool key ctrl+k
e2e_wait_for_active_window "Untitled"
sleep 0.3
e2e_screenshot window-keys-palette-from-reference
xdotool key Escape
xdotool type --delay 30 "typed after"
e2e_expect_file "$E2E_NOTES/typed after.txt" "typed after"

wmctrl -c "Сочетания клавиш"
wmctrl -c "typed after"
e2e_wait_for_exit
