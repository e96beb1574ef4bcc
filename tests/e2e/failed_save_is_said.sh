#!/bin/sh
# When the folder of the open file gives way to a file of the same name,
# every write of it fails: the first failed autosave says so in a notice and
# the text stays on screen. Quitting keeps the text as a copy in the notes
# folder, and the next start names that copy.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_ROOT/files"
printf 'on disk' > "$E2E_ROOT/files/doc.txt"

e2e_start_window_manager
e2e_launch "doc.txt" "$E2E_ROOT/files/doc.txt"
window=$(e2e_window_id "doc.txt")
mv "$E2E_ROOT/files" "$E2E_ROOT/files.away"
printf 'in the way' > "$E2E_ROOT/files"

xdotool key --window "$window" ctrl+End
xdotool type --delay 30 " and typed"
e2e_wait_until 'grep -q "Kaldry: save failed: " "$E2E_ROOT/stderr"'
sleep 0.3
e2e_screenshot failed-autosave-notice
if [ "$(cat "$E2E_ROOT/files.away/doc.txt")" != "on disk" ]; then
    echo "the file was written after all" >&2
    exit 1
fi

wmctrl -i -c "$window"
e2e_wait_for_exit
copy=$(ls "$E2E_NOTES" | grep '^doc (conflict .*)\.txt$' || true)
if [ -z "$copy" ]; then
    echo "no copy of the text in the notes folder:" >&2
    ls "$E2E_NOTES" >&2
    exit 1
fi
e2e_expect_file "$E2E_NOTES/$copy" "on disk and typed"

# The file is gone with its folder, so its tab is not restored.
e2e_launch "Untitled"
sleep 0.3
e2e_screenshot kept-text-notice-at-start
wmctrl -c "Untitled"
e2e_wait_for_exit
