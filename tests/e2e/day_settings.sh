#!/bin/sh
# The settings window: a clean-up switch changes what a paste inserts, the
# font and the quick-note hot key are stored in the settings file, and the
# new hot key opens the quick note at once.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_NOTES"
note="$E2E_NOTES/Paste.txt"
printf 'Paste\n' >"$note"

e2e_start_window_manager
e2e_launch "Paste"
main=$(e2e_window_id "Paste")

# Another program's text on the clipboard; the first paste keeps its dash.
printf 'a — b' | xclip -selection clipboard >/dev/null 2>&1
xdotool key ctrl+End ctrl+v
e2e_wait_for_text "$note" "$(printf 'Paste\na — b')"

xdotool key ctrl+comma
e2e_wait_for_window "Настройки"
settings=$(e2e_window_id "Настройки")
xdotool windowactivate --sync "$settings"
# The dash switch is the second of the clean-up section.
xdotool mousemove --window "$settings" 28 333 click 1
e2e_wait_until 'grep -qx "cleanup.dashes=true" "$(e2e_settings_file)"'

# The font picker: the first installed candidate after the system font.
xdotool mousemove --window "$settings" 280 149 click 1
sleep 0.5
xdotool key Down Return
e2e_wait_until 'grep -q "^editor.fontName=." "$(e2e_settings_file)"'

# The hot-key picker: the second combination.
xdotool mousemove --window "$settings" 325 239 click 1
sleep 0.5
xdotool key Down Return
e2e_wait_until 'grep -qx "quickNote.hotKey=ctrl-opt-cmd-space" "$(e2e_settings_file)"'
sleep 0.3
e2e_screenshot settings "$settings"

xdotool key super+ctrl+alt+space
e2e_wait_for_window "Quick Note"
xdotool key Escape
e2e_wait_until '[ -z "$(e2e_window_id "Quick Note")" ]'

xdotool windowactivate --sync "$main"
xdotool key ctrl+End Return ctrl+v
e2e_wait_for_text "$note" "$(printf 'Paste\na — b\na - b')"

wmctrl -c "Настройки"
e2e_wait_until '[ -z "$(e2e_window_id "Настройки")" ]'
wmctrl -c "Paste"
e2e_wait_for_exit
if grep -q "registration failed" "$E2E_ROOT/stderr"; then
    cat "$E2E_ROOT/stderr" >&2
    exit 1
fi
