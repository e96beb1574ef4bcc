#!/bin/sh
# Typing into a note and quitting at once, by closing the window or by
# SIGTERM, well before the autosave would run, leaves the typed text in the
# note's file, renamed after its first line.
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
e2e_launch "Untitled"
xdotool type --delay 15 "closing keeps this"
wmctrl -c "Untitled"
e2e_wait_for_exit
e2e_expect_file "$E2E_NOTES/closing keeps this.txt" "closing keeps this"

# The next start restores the note with the caret at its start.
e2e_launch "closing keeps this"
xdotool type --delay 15 "signal "
kill -TERM "$APP_PID"
e2e_wait_for_exit
e2e_expect_file "$E2E_NOTES/signal closing keeps this.txt" "signal closing keeps this"
e2e_expect_no_file "$E2E_NOTES/closing keeps this.txt"
