#!/usr/bin/env bash
# GNOME Shell started after the program, as at a logon where the program's autostart comes first, many
# times in a row (twenty unless told): each time the shell's AppIndicator watcher ends up with the
# program's three items, also after the moment at which the shell has been seen to drop one of them
# again (1.6 s after its registration).
#   e2e_gnome_late.sh ZENTREL SCREENSHOT-FOLDER [STARTS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panels.sh"
ZENTREL=$1
E2E_SHOTS=$2/gnome-late
STARTS=${3:-20}
E2E_DATE=2026-12-20
E2E_ENV=XDG_CURRENT_DESKTOP=GNOME

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

# The Ids of the items that the watcher lists, one a line, sorted.
watched_ids() {
    local item
    for item in $(e2e_watched_items); do
        e2e_item_property "$item" Id 2>/dev/null | grep -oE "zentrel-[a-z]+" || true
    done | sort
}
three_items() {
    [ "$(watched_ids | tr '\n' ' ')" = "zentrel-emotional zentrel-intellectual zentrel-physical " ]
}

complete=0
for start in $(seq "$STARTS"); do
    e2e_start_program
    if ! e2e_wait 10 e2e_window_viewable "Zentrel by Malvo"; then
        e2e_fail "start $start: without the shell the program shows no main window"
    fi
    if ! e2e_start_panel gnome; then
        e2e_fail "start $start: GNOME Shell did not come up"
    fi
    e2e_wait 15 three_items || true
    sleep 3
    if e2e_wait 5 three_items; then
        complete=$((complete + 1))
    else
        echo "start $start: the watcher lists $(watched_ids | tr '\n' ' ')"
        e2e_screenshot "start-$start"
    fi
    [ "$start" -lt "$STARTS" ] || e2e_screenshot last-start
    e2e_stop_panel
    e2e_end 10 "$E2E_APP"
done
echo "$complete of $STARTS late starts ended with three items"
e2e_check "three items at the end of each of $STARTS late starts" [ "$complete" -eq "$STARTS" ]

[ "$E2E_FAILED" -eq 0 ]
