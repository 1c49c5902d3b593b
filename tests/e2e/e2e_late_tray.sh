#!/usr/bin/env bash
# A session whose tray comes up after the program, as at logon: the program first shows its main window
# on "Your Power", its three icons dock as soon as the tray is there and the untouched window goes away,
# and "Close" in their popup ends it.
# It runs with no session bus at all, as some bare desktops do.
#   e2e_late_tray.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
E2E_NO_BUS=1
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/late-tray
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
e2e_require "without a tray the main window opens" e2e_wait 30 e2e_window_viewable "Zentrel by Malvo"
e2e_screenshot no-tray
e2e_start_tray
e2e_check "the icons dock once the tray is there" e2e_wait 30 e2e_icons_docked 3
main_window_gone() {
    ! e2e_window_viewable "Zentrel by Malvo"
}
e2e_check "the untouched main window goes away with the tray there" e2e_wait 10 main_window_gone
e2e_screenshot tray-later
popup_after_right_click() {
    e2e_click_icon 3 && e2e_wait 3 e2e_window_viewable Form4 535,396
}
e2e_require "a right click shows the popup" e2e_wait 15 popup_after_right_click
xdotool mousemove 580 436 click 1
e2e_check "Close ends the program with status 0" e2e_program_ended 30
[ "$E2E_FAILED" -eq 0 ]
