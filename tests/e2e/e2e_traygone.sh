#!/usr/bin/env bash
# Panels that end while the program runs. Whenever no notification area is left (the XEmbed tray gone,
# the status-notifier watcher gone, or both) the main window comes back on "Your Power", and it goes
# away again when a tray returns, unless the user has touched it meanwhile.
#   e2e_traygone.sh ZENTREL SNWATCHER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
E2E_SHOTS=$3/traygone
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

window_shown() {
    e2e_window_viewable "Zentrel by Malvo"
}
window_gone() {
    ! window_shown
}
tray_pid() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] && e2e_alive "$pid" && echo "$pid"
    done
    return 0
}
stop() {
    local pid
    pid=$(tray_pid "$1")
    [ -n "$pid" ] && e2e_end 10 "$pid"
}

# 1. The XEmbed tray alone, ending and coming back.
e2e_start_tray
e2e_start_program
e2e_require "the icons dock in the tray" e2e_wait 15 e2e_icons_docked 3
e2e_check "with the tray there no window is shown" window_gone
stop trayer
e2e_check "the tray gone, the main window comes back" e2e_wait 10 window_shown
e2e_screenshot tray-gone
e2e_start_tray
e2e_check "the tray back, the icons dock again" e2e_wait 15 e2e_icons_docked 3
e2e_check "the untouched window goes away again" e2e_wait 10 window_gone

# Touched, the window stays when the tray returns. This time the tray dies without a word.
e2e_kill "$(tray_pid trayer)" KILL
e2e_require "the tray gone again, the window is back" e2e_wait 10 window_shown
sleep 0.3
xdotool mousemove --window "$(e2e_window_id "Zentrel by Malvo")" 200 200 click 1
e2e_start_tray
e2e_check "the icons dock" e2e_wait 15 e2e_icons_docked 3
sleep 1
e2e_check "the window the user touched stays" window_shown
xdotool mousemove --window "$(e2e_window_id "Zentrel by Malvo")" 175 266 click 1
e2e_require "CLICK HERE TO HIDE THIS WINDOW hides it" e2e_wait 5 window_gone

# 2. A status-notifier watcher beside the tray: the watcher going leaves the tray, which takes the icons;
# the tray going then leaves nothing.
e2e_start_watcher "$SNWATCHER"
e2e_require "the items register with the watcher" e2e_wait 15 e2e_registered ge 3
e2e_require "the icons leave the tray for the items" e2e_wait 15 e2e_icons_docked 0
stop snwatcher
e2e_check "the watcher gone, the icons dock in the tray" e2e_wait 15 e2e_icons_docked 3
e2e_check "and no window is shown" window_gone
stop trayer
e2e_check "both gone, the main window comes back" e2e_wait 10 window_shown

# 3. The watcher alone, going and coming back.
e2e_start_watcher "$SNWATCHER"
e2e_check "a new watcher, the untouched window goes away" e2e_wait 10 window_gone
stop snwatcher
e2e_check "the watcher gone, the main window comes back" e2e_wait 10 window_shown
e2e_check "the program still runs" e2e_alive "$E2E_APP"
[ "$E2E_FAILED" -eq 0 ]
