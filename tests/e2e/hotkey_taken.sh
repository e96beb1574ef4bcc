#!/bin/sh
# With the quick-note combination already grabbed by another X client, the
# registration fails with the X error BadAccess (10) in the log line.
. "$(dirname "$0")/lib.inc"
APP="$1"
GRAB_KEY="$2"

e2e_start_window_manager
"$GRAB_KEY" >"$E2E_ROOT/grab.out" &
GRAB_PID=$!
e2e_wait_until 'grep -q grabbed "$E2E_ROOT/grab.out"'

e2e_start_app
e2e_wait_for_window "Untitled"
e2e_wait_until 'grep -q "Kaldry launch" "$E2E_ROOT/stderr"'
kill "$GRAB_PID"
if ! grep -qx "Kaldry: Quick Note hotkey Meta+Ctrl+Alt+N registration failed, OSStatus 10" "$E2E_ROOT/stderr"; then
    echo "no registration failure with status 10; standard error was:" >&2
    cat "$E2E_ROOT/stderr" >&2
    exit 1
fi
wmctrl -c "Untitled"
e2e_wait_for_exit
