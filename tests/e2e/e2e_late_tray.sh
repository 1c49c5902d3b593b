#!/usr/bin/env bash
# A session whose tray comes up after the program, as at logon: the program first shows its main window
# on "Your Power", and its three icons dock as soon as the tray is there.
#   e2e_late_tray.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/late-tray
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
e2e_check "without a tray the main window opens" e2e_wait 10 e2e_window_viewable "Zentrel by Malvo"
e2e_screenshot no-tray
e2e_start_tray
e2e_check "the icons dock once the tray is there" e2e_wait 15 e2e_icons_docked 3
e2e_screenshot tray-later
kill "$E2E_APP"
[ "$E2E_FAILED" -eq 0 ]
