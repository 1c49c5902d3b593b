#!/usr/bin/env bash
# A first run set up by keyboard alone: without a settings file the main window opens on "Setup" with the
# focus in the name field; a name, Tab, a birth date and Enter write zentrel.ini and show "Your Power" with
# the greeting and puts the program into the program groups; the next start, from the autostart entry,
# reads the file back and the tray shows the same levels.
#   e2e_setup.sh ZENTREL METERLEVEL SNWATCHER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
METERLEVEL=$2
SNWATCHER=$3
E2E_SHOTS=$4/setup
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"
e2e_start_program
e2e_require "a first run shows the main window" e2e_wait 10 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
sleep 0.5
e2e_screenshot first-run
xdotool windowfocus --sync "$window"
xdotool key ctrl+a
xdotool type --delay 30 "  anna "
xdotool key Tab
xdotool type --delay 30 241265
sleep 0.2
e2e_screenshot typed
xdotool key Return
e2e_check "Enter writes zentrel.ini byte for byte" e2e_wait 5 \
    bash -c "[ \"\$(od -An -c '$E2E_TMP/work/zentrel.ini' | tr -s ' ')\" = \"\$(printf 'Anna;24/12/65\r\n' | od -An -c | tr -s ' ')\" ]"
sleep 0.3
e2e_import "$window" "$E2E_TMP/power.png"
mkdir -p "$E2E_SHOTS" && cp "$E2E_TMP/power.png" "$E2E_SHOTS/power.png"
mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
mapfile -t shown < <("$METERLEVEL" "$E2E_TMP/power.png" | awk '{print $1}')
echo "meters show ${shown[*]}, today's levels are ${expected[*]}"
e2e_check "\"Your Power\" shows the new reading" [ "${shown[*]}" = "${expected[*]}" ]
e2e_end 10 "$E2E_APP"

# The first run put the program into the program groups: an autostart entry and a menu entry.
autostart=$XDG_CONFIG_HOME/autostart/org.malvo.zentrel.desktop
e2e_check "the first run left an autostart entry" [ -f "$autostart" ]
e2e_check "and a menu entry in a Zentrel submenu" [ -f "$XDG_DATA_HOME/applications/org.malvo.zentrel.desktop" \
    -a -f "$XDG_CONFIG_HOME/menus/applications-merged/org.malvo.zentrel-zentrel.menu" ]
# The installed menu entry is org.malvo.zentrel.desktop too (install_layout.sh): the user's entry takes its
# place rather than standing beside it, so no menu and no application list shows the program twice.
entries_starting_zentrel() {
    grep -l '^Exec=.*zentrel' "$XDG_DATA_HOME"/applications/*.desktop | xargs -n 1 basename
}
e2e_check "the program's one menu entry has the installed entry's desktop-file ID" \
    [ "$(entries_starting_zentrel)" = org.malvo.zentrel.desktop ]
cat "$autostart"

# The next start, as a desktop starts it at logon: from the autostart entry's Exec in its Path, which
# must find the settings file there. It runs on the real clock.
before=$(e2e_registered_items)
E2E_LOGS+=("$E2E_TMP/launch.log")
(cd / && exec env LANG=en_GB.UTF-8 gio launch "$autostart") >"$E2E_TMP/launch.log" 2>&1 &
e2e_track $!
E2E_DATE=$(date +%F)
mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
e2e_require "the start from the autostart entry registers three items" e2e_wait 15 \
    e2e_registered ge $((before + 3))
# gio hands the program over and does not wait for it: the program's pid comes from the bus.
launched=$(e2e_item_names | tail -n 3)
E2E_APP=$(e2e_bus_name_pid "$(head -n 1 <<<"$launched")")
e2e_track "$E2E_APP"
tooltips=$(for item in $launched; do e2e_item_property "$item" ToolTip; done)
echo "$tooltips"
e2e_check "the start from the autostart entry greets Anna with today's emotional level" grep -qF "Dear Anna, you have ${expected[0]} % of your emotional power" <<<"$tooltips"
e2e_check "and the intellectual level" grep -qF "Hello Anna, you have ${expected[1]} % of your intellectual power" <<<"$tooltips"
e2e_check "and the physical level" grep -qF "Well Anna, you have ${expected[2]} % of your physical power" <<<"$tooltips"

[ "$E2E_FAILED" -eq 0 ]
