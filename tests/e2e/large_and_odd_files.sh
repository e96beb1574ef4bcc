#!/bin/sh
# Started with a 512 MiB file, a name that is not UTF-8 and an empty argument
# beside an ordinary file: the large file is not read, the odd name is
# refused, both say so, the empty argument opens nothing, and a keystroke in
# the ordinary file's tab reaches the disk within the autosave delay and a
# second. Handed over by later launches, both are refused again.
. "$(dirname "$0")/lib.inc"
APP="$1"

files="$E2E_ROOT/files"
mkdir -p "$files" "$E2E_NOTES"
truncate -s 512M "$files/huge.log"
odd=$(printf '%s/caf\351.txt' "$files")
printf 'odd\n' >"$odd"
printf 'other\n' >"$files/other.txt"

e2e_start_window_manager
e2e_launch "other.txt" "$files/huge.log" "$odd" "" "$files/other.txt"
window=$(e2e_window_id "other.txt")

start=$(date +%s%N)
xdotool type --delay 15 "x"
e2e_wait_for_text "$files/other.txt" "xother"
e2e_expect_within_ms 1800 "$start" "the keystroke's way to the disk"
e2e_screenshot odd-name-notice "$window"

# The notice of the large file, which the odd name's notice replaced at the
# start, comes again when a later launch hands the file over.
banner="600x20+260+55"
before=$(e2e_area "$window" "$banner")
"$APP" "$files/huge.log"
e2e_wait_until '[ "$(e2e_area "$window" "$banner")" != "$before" ]'
e2e_screenshot too-large-notice "$window"

# A later launch hands a refused name over too: the window names it.
before=$(e2e_area "$window" "$banner")
"$APP" "$odd"
e2e_wait_until '[ "$(e2e_area "$window" "$banner")" != "$before" ]'

for line in "Mossvane: not opened, larger than 67108864 bytes: $files/huge.log" \
            "Mossvane: not opened, the name is not UTF-8: $files/caf�.txt"; do
    if ! grep -qxF "$line" "$E2E_ROOT/stderr"; then
        printf 'no log line "%s"; standard error was:\n' "$line" >&2
        cat "$E2E_ROOT/stderr" >&2
        exit 1
    fi
done

wmctrl -c "other.txt"
e2e_wait_for_exit

# One file tab, and nothing written beside the odd file or into the notes.
actual=$(e2e_session_files)
if [ "$actual" != "$files/other.txt" ]; then
    printf 'stored file tabs:\n%s\n' "$actual" >&2
    exit 1
fi
if [ "$(ls "$files" | wc -l)" -ne 3 ] || [ "$(cat "$odd")" != "odd" ] || [ "$(stat -c %b "$files/huge.log")" -ne 0 ]; then
    ls -la "$files" >&2
    exit 1
fi
if ls -A "$E2E_NOTES" | grep -qv '^Untitled.*\.txt$'; then
    ls -la "$E2E_NOTES" >&2
    exit 1
fi
