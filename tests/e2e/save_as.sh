#!/bin/sh
# Save As of a file tab to another format: the dialog speaks Russian, the
# format popup renames the file in the folder where the old one is listed
# and preselected, the new file is written and the old one is left as it was.
. "$(dirname "$0")/lib.inc"
APP="$1"

files="$E2E_ROOT/files"
mkdir -p "$files"
printf 'fn main() {\n    println!("hi");\n}\n' >"$files/c.rs"
cp "$files/c.rs" "$E2E_ROOT/c.rs.before"

e2e_start_window_manager
e2e_launch "c.rs" "$files/c.rs"

xdotool key ctrl+shift+s
e2e_wait_for_window "Сохранить как…"
dialog=$(e2e_window_id "Сохранить как…")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
sleep 0.5
e2e_screenshot save-as-dialog "$dialog"

# The format popup, under the file list in the middle of the dialog's foot:
# opened with a click, "Markdown (.md)" is the item after the first.
xdotool mousemove --window "$dialog" $((WIDTH / 2 + 40)) $((HEIGHT - 31)) click 1
sleep 0.3
xdotool key Down Return
sleep 0.3
e2e_screenshot save-as-dialog-markdown "$dialog"
# The focus is still in the popup; Return is the dialog's Save.
xdotool key Return
e2e_wait_for_window "c.md"

e2e_expect_file "$files/c.md" "$(cat "$E2E_ROOT/c.rs.before")"
if ! cmp -s "$files/c.rs" "$E2E_ROOT/c.rs.before"; then
    echo "c.rs was changed by Save As" >&2
    exit 1
fi

wmctrl -c "c.md"
e2e_wait_for_exit
