#!/bin/sh
# A day with files: a Windows-1251 file is rewritten as UTF-8 with a notice;
# go to line and a line command on the Russian layout; find and replace with
# a regular expression, undone in one step; line endings converted to CR LF;
# another program rewriting the open note, clean (a silent reload) and with
# unsaved edits (a conflict copy); the tabs restored at the next start.
. "$(dirname "$0")/lib.inc"
APP="$1"

files="$E2E_ROOT/files"
mkdir -p "$files" "$E2E_NOTES"
printf 'Привет, мир\n' | iconv -f UTF-8 -t CP1251 >"$files/letter.txt"
printf 'a1 b22 c333\nline two\nline three\n' >"$files/data.txt"
printf 'Plan\nold line\n' >"$E2E_NOTES/Plan.txt"

e2e_start_window_manager
e2e_launch "letter.txt" "$files/letter.txt"
window=$(e2e_window_id "letter.txt")

# The notice banner comes in under the tab bar, where the editor was.
under_tabs=$(e2e_pixel "$window" 600 64)
xdotool type --delay 15 "Hi "
e2e_wait_for_text "$files/letter.txt" "Hi Привет, мир"
e2e_wait_until '[ "$(e2e_pixel "$window" 600 64)" != "$under_tabs" ]'
e2e_screenshot encoding-notice "$window"

"$APP" "$files/data.txt"
e2e_wait_for_window "data.txt"
setxkbmap -layout ru,us
# Ctrl+L and Meta+Shift+K on the Russian layout: line 3 is selected and deleted.
xdotool key ctrl+Cyrillic_de
sleep 0.3
xdotool type --delay 100 "3"
xdotool key Return super+shift+Cyrillic_el
e2e_wait_for_text "$files/data.txt" "$(printf 'a1 b22 c333\nline two')"
setxkbmap -layout us

# The find bar: ".*" switch, replacement field and "Заменить все" in its rows.
xdotool key ctrl+alt+f
sleep 0.3
xdotool type --delay 15 "[0-9]+"
xdotool mousemove --window "$window" 753 69 click 1
xdotool mousemove --window "$window" 330 96 click 1
xdotool type --delay 15 "#"
xdotool mousemove --window "$window" 550 96 click 1
e2e_wait_for_text "$files/data.txt" "$(printf 'a# b# c#\nline two')"
xdotool mousemove --window "$window" 600 300 click 1
xdotool key ctrl+z
e2e_wait_for_text "$files/data.txt" "$(printf 'a1 b22 c333\nline two')"
xdotool key Escape

# The line-endings button of the status bar, left of the encoding and the saved mark.
sleep 0.5
xdotool mousemove --window "$window" 781 624 click 1
e2e_wait_for_text "$files/data.txt" "$(printf 'a1 b22 c333\r\nline two\r')"

xdotool key ctrl+k
sleep 0.3
xdotool type --delay 15 "Plan"
xdotool key Return
e2e_wait_for_window "Plan"

# A clean note rewritten elsewhere shows the new text at once.
line_two="300x18+280+92"
before=$(e2e_area "$window" "$line_two")
printf 'Plan\nnew line\n' >"$E2E_NOTES/Plan.txt"
e2e_wait_until '[ "$(e2e_area "$window" "$line_two")" != "$before" ]'
xdotool key ctrl+End
xdotool type --delay 15 "ok"
e2e_wait_for_text "$E2E_NOTES/Plan.txt" "$(printf 'Plan\nnew line\nok')"

# Rewritten while the user's text waits for its autosave: that text is kept
# in a conflict copy beside the note, which shows the other program's text.
xdotool type --delay 15 " mine"
printf 'Plan\nthird\n' >"$E2E_NOTES/Plan.txt"
e2e_wait_until 'ls "$E2E_NOTES" | grep -q "^Plan (conflict .*)\.txt$"'
copy="$E2E_NOTES/$(ls "$E2E_NOTES" | grep "^Plan (conflict .*)\.txt$")"
e2e_expect_file "$copy" "$(printf 'Plan\nnew line\nok mine')"
sleep 1.5
e2e_expect_file "$E2E_NOTES/Plan.txt" "$(printf 'Plan\nthird')"

wmctrl -c "Plan"
e2e_wait_for_exit
expected=$(printf '%s\n' "$files/letter.txt" "$files/data.txt")
if [ "$(e2e_session_files)" != "$expected" ]; then
    printf 'stored file tabs:\n%s\n' "$(e2e_session_files)" >&2
    exit 1
fi

# The next start shows the same tabs, the note active again.
e2e_launch "Plan"
xdotool key ctrl+Prior
e2e_wait_for_window "data.txt"
xdotool key ctrl+Prior
e2e_wait_for_window "letter.txt"
wmctrl -c "letter.txt"
e2e_wait_for_exit
