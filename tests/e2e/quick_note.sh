#!/bin/sh
# The hot key, with NumLock on, opens the quick-note panel; typed Russian
# text and Esc give one note named after its first line holding exactly that
# text. A panel still open when the program gets SIGTERM is saved too.
. "$(dirname "$0")/lib.inc"
APP="$1"

setxkbmap -layout us,ru
e2e_start_window_manager
xdotool key Num_Lock
if ! xset q | grep -q "Num Lock: *on"; then
    echo "NumLock did not come on" >&2
    exit 1
fi

e2e_start_app
e2e_wait_for_window "Untitled"
e2e_wait_until 'grep -q "Kaldry launch" "$E2E_ROOT/stderr"'

# Types Russian text on the Russian layout, where every letter has its own
# key: xdotool then needs no keycode remapped per letter, whose remapping
# races the program under load and loses letters. The hot key is pressed on
# the US layout again. Each layout change gets a moment to reach the program.
type_russian() {
    setxkbmap -layout ru,us
    sleep 0.5
    for part in "$@"; do
        if [ "$part" = "Return" ]; then
            xdotool key Return
        else
            xdotool type --delay 100 "$part"
        fi
    done
    setxkbmap -layout us,ru
    sleep 0.5
}

# Each note's file name and text; the first has only blanks after its title.
check_note() {
    note_file="$E2E_NOTES/$1.txt"
    if ! e2e_wait_until '[ -f "$note_file" ]'; then
        ls "$E2E_NOTES" >&2
        exit 1
    fi
    if [ "$(cat "$E2E_NOTES/$1.txt")" != "$2" ]; then
        echo "note $1 holds:" >&2
        cat "$E2E_NOTES/$1.txt" >&2
        exit 1
    fi
}

xdotool key super+ctrl+alt+n
e2e_wait_for_window "Quick Note"
e2e_wait_for_active_window "Quick Note"
type_russian "Привет мир" Return "вторая строка"
import -window root "$E2E_ROOT/quick-note.png" 2>/dev/null || true
xdotool key Escape
check_note "Привет мир" "Привет мир
вторая строка"
notes=$(ls "$E2E_NOTES" | wc -l)
# The note made at the first start, and the quick note.
if [ "$notes" -ne 2 ]; then
    echo "expected two notes:" >&2
    ls "$E2E_NOTES" >&2
    exit 1
fi

xdotool key super+ctrl+alt+n
e2e_wait_for_window "Quick Note"
e2e_wait_for_active_window "Quick Note"
type_russian "Заметка при выходе"
kill -TERM "$APP_PID"
e2e_wait_for_exit
check_note "Заметка при выходе" "Заметка при выходе"
