#!/bin/sh
# Files on the command line open as tabs in order; a second launch hands its
# file to the running program and ends; the launch time is logged once.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_ROOT/files"
for name in first second third; do
    echo "$name" > "$E2E_ROOT/files/$name.txt"
done

e2e_start_window_manager
e2e_start_app "$E2E_ROOT/files/first.txt" "$E2E_ROOT/files/second.txt"
e2e_wait_for_window "second.txt"

if ! "$APP" "$E2E_ROOT/files/third.txt" 2>"$E2E_ROOT/second-launch.stderr"; then
    echo "the second launch failed" >&2
    exit 1
fi
e2e_wait_for_window "third.txt"
if grep -q "launch" "$E2E_ROOT/second-launch.stderr"; then
    echo "the second launch started a program of its own" >&2
    exit 1
fi

wmctrl -c "third.txt"
e2e_wait_for_exit

expected=$(printf '%s\n' "$E2E_ROOT/files/first.txt" "$E2E_ROOT/files/second.txt" "$E2E_ROOT/files/third.txt")
actual=$(e2e_session_files)
if [ "$actual" != "$expected" ]; then
    printf 'stored file tabs:\n%s\nexpected:\n%s\n' "$actual" "$expected" >&2
    exit 1
fi

launches=$(grep -c "launch" "$E2E_ROOT/stderr" || true)
if [ "$launches" -ne 1 ] || ! grep -qx 'Kaldry launch: [0-9][0-9]* ms (App.init → didFinishLaunching)' "$E2E_ROOT/stderr"; then
    echo "expected one launch line, standard error was:" >&2
    cat "$E2E_ROOT/stderr" >&2
    exit 1
fi
