#!/usr/bin/env bash
# The real program under Xvfb with trayer: three docked icons with the pictures of today's levels, a left
# click opens the main window, a right click the popup, "About Zentrel" the animated About window, and
# "Close" removes the icons and ends the program with status 0.
#   e2e_tray.sh ZENTREL ICONMATCH SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
ICONMATCH=$2
E2E_SHOTS=$3/tray
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_tray
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program

e2e_require "three icons docked in the tray" e2e_wait 15 e2e_icons_docked 3
sleep 0.5
e2e_screenshot docked

mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $1}')
all_names=(1mainicon happy attenti)
for n in $(seq 0 10); do all_names+=("emotio$n" "intel$n" "physiq$n"); done
# A docked window may not have painted yet: look again until it shows one of the pictures exactly.
match_icon() {
    e2e_import "$1" "$E2E_TMP/icon.png" || return 1
    read -r name distance runner_up < <("$ICONMATCH" "$E2E_TMP/icon.png" "${all_names[@]}")
    awk -v d="$distance" 'BEGIN { exit !(d < 1) }'
}
shown=()
for id in $(e2e_docked_icons); do
    e2e_wait 5 match_icon "$id" || true
    echo "icon window $id shows $name (distance $distance, next $runner_up)"
    shown+=("$name")
done
shows() {
    local name
    for name in "${shown[@]}"; do
        [ "$name" = "$1" ] && return 0
    done
    return 1
}
for name in "${expected[@]}"; do
    e2e_check "an icon shows $name" shows "$name"
done

first_icon=$(e2e_docked_icons | tail -n 1)
xdotool mousemove --window "$first_icon" 11 17 click 1
e2e_check "a left click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
e2e_screenshot main-window

xdotool mousemove --window "$first_icon" 11 17 click 3
e2e_check "a right click shows the popup at 535, 396" e2e_wait 5 e2e_window_viewable Form4 535,396
sleep 0.3
e2e_screenshot popup

xdotool mousemove 580 420 click 1
e2e_check "About Zentrel shows the About window" e2e_wait 5 e2e_window_viewable "About Zentrel by Malvo"
e2e_check "the popup hides" e2e_wait 5 e2e_window_hidden "Form4"
about_changes() {
    local apart
    local about
    about=$(e2e_window_id "About Zentrel by Malvo") || return 1
    e2e_import "$about" -crop 83x69+230+148 "$E2E_TMP/a1.png" || return 1
    sleep 0.06
    e2e_import "$about" -crop 83x69+230+148 "$E2E_TMP/a2.png" || return 1
    apart=$(e2e_pixels_apart "$E2E_TMP/a1.png" "$E2E_TMP/a2.png") && [ "$apart" != 0 ]
}
e2e_check "the creature's picture changes between two pictures 60 ms apart" e2e_wait 5 about_changes
e2e_screenshot about

# Close from the popup while the main window and the About window are open.
xdotool mousemove --window "$first_icon" 11 17 click 3
e2e_require "a right click shows the popup again" e2e_wait 5 e2e_window_viewable Form4 535,396
xdotool mousemove 580 436 click 1
e2e_check "Close ends the program with status 0" e2e_program_ended 10
e2e_check "Close removes the three icons" e2e_icons_docked 0

[ "$E2E_FAILED" -eq 0 ]
