#!/usr/bin/env bash
# Panels that take the icons and show none of them: an XEmbed tray that never embeds the icons, and a
# status-notifier watcher that never answers their registration. Once no icon has been seen within the
# bound, the main window opens on "Your Power", as it does when there is no notification area at all,
# and it goes away again, untouched, once a panel shows the icons.
#   e2e_unseen_tray.sh ZENTREL SNWATCHER SILENTTRAY SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
SILENTTRAY=$3
E2E_SHOTS=$4/unseen-tray
E2E_DATE=2026-12-20
# The bound is ten seconds after the icons are offered; the window comes well within this.
BOUND=25

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

window_shown() {
    e2e_window_viewable "Zentrel by Malvo"
}
# 1. A tray that owns the selection and never embeds: the icons ask to dock and nothing shows.
"$SILENTTRAY" >"$E2E_TMP/silenttray.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/silenttray.log")
e2e_require "the silent tray owns the selection" e2e_wait 10 grep -q owning "$E2E_TMP/silenttray.log"
e2e_start_program
started=$SECONDS
e2e_require "the icons ask the tray to dock them" e2e_wait 15 grep -q '^dock ' "$E2E_TMP/silenttray.log"
e2e_check "with no icon embedded, the main window opens" e2e_wait "$BOUND" window_shown
! window_shown || echo "the window came $((SECONDS - started)) s after the start"
e2e_screenshot never-embedded
e2e_end_named silenttray
e2e_start_tray
e2e_check "a tray that embeds them: the icons dock" e2e_wait 15 e2e_icons_docked 3
e2e_check "and the untouched window goes away" e2e_wait 10 e2e_window_hidden "Zentrel by Malvo"

# 2. A watcher that never answers beside that tray: the items take the icons from it, and the watcher
# shows none of them.
e2e_start_watcher "$SNWATCHER" --never-answer 1
e2e_require "the items ask the watcher" e2e_wait 15 grep -q '^unanswered ' "$E2E_TMP/watcher.log"
e2e_check "the icons leave the tray for the items" e2e_wait 15 e2e_icons_docked 0
started=$SECONDS
e2e_check "with no item answered, the main window opens" e2e_wait "$BOUND" window_shown
! window_shown || echo "the window came $((SECONDS - started)) s after the icons left the tray"
e2e_screenshot never-answered
e2e_end_named snwatcher
e2e_check "the watcher gone, the icons dock in the tray again" e2e_wait 15 e2e_icons_docked 3
e2e_check "and the untouched window goes away" e2e_wait 10 e2e_window_hidden "Zentrel by Malvo"
e2e_check "the program still runs" e2e_alive "$E2E_APP"
[ "$E2E_FAILED" -eq 0 ]
