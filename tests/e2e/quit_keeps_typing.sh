#!/bin/sh
# Typing into a note and quitting at once, by closing the window or by
# SIGTERM, well before the autosave would run, leaves the typed text in the
# note's file, renamed after its first line.
if [ -z "${DISPLAY:-}" ] || [ -z "${E2E_IN_XVFB:-}" ]; then
    exec env E2E_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
e2e_start_app
e2e_wait_for_window "Untitled"
e2e_wait_until 'grep -q "Kaldry launch" "$E2E_ROOT/stderr"'
xdotool type --delay 15 "closing keeps this"
wmctrl -c "Untitled"
e2e_wait_for_exit
e2e_expect_file "$E2E_NOTES/closing keeps this.txt" "closing keeps this"

# The next start restores the note with the caret at its start.
e2e_start_app
e2e_wait_for_window "closing keeps this"
e2e_wait_until 'grep -c "Kaldry launch" "$E2E_ROOT/stderr" | grep -qx 2'
xdotool type --delay 15 "signal "
kill -TERM "$APP_PID"
e2e_wait_for_exit
e2e_expect_file "$E2E_NOTES/signal closing keeps this.txt" "signal closing keeps this"
e2e_expect_no_file "$E2E_NOTES/closing keeps this.txt"
