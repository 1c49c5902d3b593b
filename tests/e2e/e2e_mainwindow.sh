#!/usr/bin/env bash
# The main window as a person uses it: a click on an icon shows "Your Power" with the meters at today's
# levels; a name typed on the Setup page reaches the tooltips within about a second once the hide button
# has hidden the window; "&Close" on the Stop page ends the program and takes its items away. A
# StatusNotifierItem host on a private bus lets the test read the tooltips.
#   e2e_mainwindow.sh ZENTREL METERLEVEL SNWATCHER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
METERLEVEL=$2
SNWATCHER=$3
E2E_SHOTS=$4/mainwindow
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
e2e_require "three items registered with the watcher" e2e_wait 15 e2e_registered eq 3
first=$(e2e_first_line e2e_item_names)
tooltip() {
    e2e_item_property "$first" ToolTip
}

gdbus call --session --dest "$first" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
e2e_require "a click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
sleep 0.5
e2e_import "$window" "$E2E_TMP/power.png"
mkdir -p "$E2E_SHOTS" && cp "$E2E_TMP/power.png" "$E2E_SHOTS/power.png"
mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
mapfile -t shown < <("$METERLEVEL" "$E2E_TMP/power.png" | awk '{print $1}')
echo "meters show ${shown[*]}, today's levels are ${expected[*]}"
e2e_check "the meters show today's levels" [ "${shown[*]}" = "${expected[*]}" ]

# A new name on the Setup page, not confirmed, then the hide button.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 135 11 click 1
sleep 0.3
xdotool mousemove --window "$window" 240 85 click 1
xdotool key ctrl+a
xdotool type Bob
sleep 0.3
e2e_screenshot setup-typed
xdotool mousemove --window "$window" 170 266 click 1
e2e_check "the hide button hides the window" e2e_wait 5 e2e_window_hidden "Zentrel by Malvo"
start=$SECONDS
greets_bob() {
    e2e_output_has -F 'Dear Bob, you have' tooltip
}
e2e_check "within about a second the tooltips greet Bob" e2e_wait 3 greets_bob
echo "the refresh came after $((SECONDS - start)) s"

# "&Close" on the Stop page.
gdbus call --session --dest "$first" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
e2e_require "a click shows the main window again" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
xdotool mousemove --window "$window" 285 11 click 1
sleep 0.3
e2e_screenshot stop-page
xdotool windowfocus --sync "$window"
xdotool key alt+c
e2e_check "&Close ends the program with status 0" e2e_program_ended 10
names=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames)
e2e_check "the items are gone from the bus" bash -c "! grep -q '$first' <<<'$names'"

[ "$E2E_FAILED" -eq 0 ]
