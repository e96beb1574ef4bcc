#!/bin/sh
# The main window in the light and the dark appearance, stored as
# "appearanceMode": sidebar, find bar, minimap and status bar on screen, the
# editor's background light in one and dark in the other.
. "$(dirname "$0")/lib.inc"
APP="$1"

mkdir -p "$E2E_NOTES/Проекты" "$XDG_CONFIG_HOME/Mossvane"
printf 'Рецепт\nмука, сахар\n' >"$E2E_NOTES/Проекты/Рецепт.txt"
printf 'Список\nхлеб\nмолоко\nсахар\n' >"$E2E_NOTES/Список.txt"
e2e_start_window_manager
setxkbmap -layout us,ru

# The brightness (0..255) of a #RRGGBB colour.
brightness() {
    printf '%d %d %d\n' "0x$(echo "$1" | cut -c2-3)" "0x$(echo "$1" | cut -c4-5)" "0x$(echo "$1" | cut -c6-7)" |
        awk '{ print int(($1 + $2 + $3) / 3) }'
}

for mode in light dark; do
    # The settings file is named .conf by the native format and .ini by the
    # portable one: the program reads one of them.
    for settings in Mossvane.conf Mossvane.ini; do
        printf '[General]\nappearanceMode=%s\n' "$mode" >"$XDG_CONFIG_HOME/Mossvane/$settings"
    done
    e2e_launch "Список"
    window=$(e2e_window_id "Список")
    xdotool key ctrl+f
    sleep 0.3
    xdotool type --delay 100 "сахар"
    sleep 0.8
    e2e_screenshot "main-window-$mode" "$window"
    level=$(brightness "$(e2e_pixel "$window" 600 400)")
    if { [ "$mode" = light ] && [ "$level" -lt 160 ]; } || { [ "$mode" = dark ] && [ "$level" -gt 96 ]; }; then
        echo "the editor's background in the $mode appearance has brightness $level" >&2
        exit 1
    fi
    wmctrl -c "Список"
    e2e_wait_for_exit
done
