#!/bin/sh
# The editor opens its main window and quits when the window is closed.
. "$(dirname "$0")/lib.inc"
APP="$1"

e2e_start_window_manager
"$APP" 2>"$E2E_ROOT/stderr" &
APP_PID=$!
# A first run opens a new empty note, and the window is titled after it.
e2e_wait_for_window "Untitled"
wmctrl -c "Untitled"
tries=100
while kill -0 "$APP_PID" 2>/dev/null && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
done
if kill -0 "$APP_PID" 2>/dev/null; then
    echo "the editor did not quit after its window closed" >&2
    kill "$APP_PID"
    exit 1
fi
wait "$APP_PID"
