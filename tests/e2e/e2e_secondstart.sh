#!/usr/bin/env bash
# A start that finds org.zentrel.Zentrel taken. Held by another program, whether that never answers,
# answers with an error or has no such object, the start runs as a program of its own: its icons dock.
# Held by a running copy, the start asks it for its main window and ends; held by a copy that is
# stopped, it says so in an error box and ends with status 1, never silently. A desktop keyboard
# shortcut bound to zentrel, started from the desktop's own folder, brings the main window with the
# keyboard in the same way.
#   e2e_secondstart.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/secondstart
E2E_DATE=2026-12-20
BUSCLIENT="python3 $(dirname "$0")/busclient.py"

e2e_prepare_home
e2e_start_display
e2e_start_tray
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

no_icons() {
    e2e_icons_docked 0
}

for mode in silent error noobject; do
    $BUSCLIENT own org.zentrel.Zentrel "$mode" >"$E2E_TMP/owner.log" 2>&1 &
    owner=$!
    e2e_track "$owner"
    E2E_LOGS+=("$E2E_TMP/owner.log")
    e2e_require "a foreign program ($mode) owns the name" e2e_wait 10 grep -q owning "$E2E_TMP/owner.log"
    e2e_start_program
    e2e_check "with a foreign owner ($mode) the start runs by itself: its icons dock" e2e_wait 15 e2e_icons_docked 3
    e2e_check "the start asked the owner" grep -q 'called ShowMainWindow' "$E2E_TMP/owner.log"
    e2e_end 10 "$E2E_APP" "$owner"
    e2e_require "the icons are gone" e2e_wait 10 no_icons
done

# A copy that runs and answers: the second start shows its main window and ends with status 0.
e2e_start_program
first=$E2E_APP
e2e_require "the first copy's icons dock" e2e_wait 15 e2e_icons_docked 3
e2e_start_program
e2e_check "the second start ends with status 0" e2e_program_ended 10
e2e_check "the first copy shows its main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
e2e_check "the second start added no icons" e2e_icons_docked 3
has_keyboard() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
main=$(e2e_window_id "Zentrel by Malvo")
e2e_check "the main window comes with the keyboard" e2e_wait 5 has_keyboard "$main"

# A keyboard shortcut of the desktop bound to zentrel is such a start, made by the desktop from its own
# folder and with no terminal: the main window comes from anywhere, also once the user has hidden it.
xdotool mousemove --window "$main" 175 265 click 1
e2e_require "the hide button hides the main window" e2e_wait 5 e2e_window_hidden "Zentrel by Malvo"
(cd "$HOME" && exec "$ZENTREL" </dev/null >>"$E2E_TMP/shortcut.log" 2>&1) &
shortcut=$!
e2e_track "$shortcut"
E2E_LOGS+=("$E2E_TMP/shortcut.log")
e2e_check "the shortcut's start ends at once" e2e_wait_gone 10 "$shortcut"
e2e_check "and the main window comes again" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
main=$(e2e_window_id "Zentrel by Malvo")
e2e_check "with the keyboard" e2e_wait 5 has_keyboard "$main"
e2e_check "the shortcut's start added no icons" e2e_icons_docked 3

# The same copy stopped: the next start cannot be answered and says why.
e2e_kill "$first" STOP
e2e_start_program
second=$E2E_APP
e2e_check "a start beside a stopped copy shows an error box" e2e_wait 10 e2e_window_viewable "Zentrel  by Malvo"
e2e_check "the error names the copy that does not answer" \
    grep -q "Zentrel is already running (process $first) but does not answer" "$E2E_TMP/zentrel.log"
sleep 0.5
e2e_screenshot stopped-copy
box=$(e2e_window_id "Zentrel  by Malvo") && xdotool windowfocus --sync "$box" key Return
status=0
e2e_wait_gone 10 "$second" || e2e_kill "$second"
wait "$second" || status=$?
e2e_check "after the box the start ends with status 1" [ "$status" -eq 1 ]
e2e_kill "$first" CONT
e2e_check "the copy that was stopped still runs" e2e_alive "$first"
[ "$E2E_FAILED" -eq 0 ]
