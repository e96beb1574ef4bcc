#!/bin/sh
# On the Russian layout: the line commands' keys move and duplicate a line,
# each undone by one Ctrl+Z; the palette runs a command picked by typing and
# the arrow keys; the shortcut reference opens once however often it is asked
# for, by F1 there and by Ctrl+Shift+/ on the US layout.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_NOTES"
note="$E2E_NOTES/list.txt"
printf 'list\nbeta  \nalpha\ngamma   \n' >"$note"

e2e_start_window_manager
setxkbmap -layout ru,us
e2e_launch "list"

original=$(printf 'list\nbeta  \nalpha\ngamma   ')
xdotool key Down Down super+ctrl+Up
e2e_wait_for_text "$note" "$(printf 'list\nalpha\nbeta  \ngamma   ')"
xdotool key ctrl+Cyrillic_ya
e2e_wait_for_text "$note" "$original"
xdotool key ctrl+Cyrillic_ve
e2e_wait_for_text "$note" "$(printf 'list\nbeta  \nalpha\nalpha\ngamma   ')"
xdotool key ctrl+Cyrillic_ya
e2e_wait_for_text "$note" "$original"

# "строк" ranks "Номера строк", "Перейти к строке…", "Убрать пробелы в конце
# строк" first: two rows down is the clean-up of trailing blanks.
xdotool key ctrl+Cyrillic_el
sleep 0.3
xdotool type --delay 100 "строк"
xdotool key Down Down
sleep 0.3
e2e_screenshot palette
xdotool key Return
e2e_wait_for_text "$note" "$(printf 'list\nbeta\nalpha\ngamma')"

xdotool key F1
e2e_wait_for_window "Сочетания клавиш"
xdotool windowactivate --sync "$(e2e_window_id list)"
xdotool key F1
setxkbmap -layout us
xdotool windowactivate --sync "$(e2e_window_id list)"
xdotool key ctrl+shift+slash
sleep 1
references=$(wmctrl -l | grep -c "Сочетания клавиш" || true)
if [ "$references" -ne 1 ]; then
    echo "expected one shortcut reference window:" >&2
    wmctrl -l >&2
    exit 1
fi
e2e_screenshot shortcut-reference "$(e2e_window_id "Сочетания клавиш")"

# The program quits with its last window.
wmctrl -c "Сочетания клавиш"
e2e_wait_until '[ -z "$(e2e_window_id "Сочетания клавиш")" ]'
wmctrl -c "list"
e2e_wait_for_exit
