#!/usr/bin/env bash
# The month chart as a person draws it: "Show Me" on the Details page grows the window into the chart
# layout at 4, 14 with the three curves; "Next Mounth" draws the next 30 days; "Close" brings back the
# normal layout at 131, 95.
#   e2e_chart.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/chart
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_tray
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
e2e_require "three icons docked in the tray" e2e_wait 15 e2e_icons_docked 3
icon=$(e2e_docked_icons | tail -n 1)
xdotool mousemove --window "$icon" 11 17 click 1
e2e_require "a click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
size() {
    xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}
colour_count() {
    e2e_import "$window" "$E2E_TMP/chart.png" || return 1
    convert "$E2E_TMP/chart.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:mean*w*h]' info:
}
xdotool mousemove --window "$window" 90 11 click 1
sleep 0.3
e2e_screenshot details
xdotool mousemove --window "$window" 175 210 click 1
e2e_require "Show Me shows the chart layout at 4, 14" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo" 4,14
e2e_check "the chart layout is 630 x 430" [ "$(size)" = 630x430 ]
sleep 0.5
e2e_screenshot chart
for c in red yellow lime; do
    count=$(colour_count "$c")
    echo "$c pixels: $count"
    e2e_check "the $c curve is drawn" awk -v n="$count" 'BEGIN { exit !(n > 500) }'
done
cp "$E2E_TMP/chart.png" "$E2E_TMP/first.png"
xdotool mousemove --window "$window" 500 412 click 1
sleep 0.5
e2e_screenshot next-month
e2e_import "$window" "$E2E_TMP/next.png"
charts_differ() {
    local apart
    apart=$(e2e_pixels_apart "$E2E_TMP/first.png" "$E2E_TMP/next.png") && [ "$apart" != 0 ]
}
e2e_check "Next Mounth draws another chart" charts_differ
xdotool mousemove --window "$window" 320 412 click 1
e2e_check "Close brings back the normal layout at 131, 95" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo" 131,95
e2e_check "the normal layout is 349 x 285" [ "$(size)" = 349x285 ]
sleep 0.3
e2e_screenshot closed
e2e_kill "$E2E_APP"
[ "$E2E_FAILED" -eq 0 ]
