#!/usr/bin/env bash
# `zentrel --chart FILE.png` draws the month chart as "Show Me" shows it on an X display, pixel for
# pixel, with no display of its own. Three cases, each with its own birth date, day and locale: one that
# runs across the end of a year, one in a month-first locale, one of the first days of life. Each is
# shown by the program running under that day's date, and written by the command line run without a
# display under another date, with the day given by --date.
#   e2e_chartpicture.sh ZENTREL SNWATCHER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
E2E_SHOTS=$3/chartpicture

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"

# The chart as Show Me shows it: a click on the item, the Details page, Show Me, the pointer away.
shown_chart() {
    local picture=$1 item window
    e2e_require "three items registered with the watcher" e2e_wait 15 e2e_registered ge $((3 * case_number))
    item=$(grep '^registered ' "$E2E_TMP/watcher.log" | tail -n 1 | awk '{print $2}')
    gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
    e2e_require "a click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
    window=$(e2e_window_id "Zentrel by Malvo")
    sleep 0.3
    xdotool mousemove --window "$window" 90 11 click 1
    sleep 0.3
    xdotool mousemove --window "$window" 175 210 click 1
    e2e_require "Show Me shows the chart layout at 4, 14" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo" 4,14
    # No button under the pointer, no balloon hint.
    xdotool mousemove 1000 700
    sleep 1
    e2e_import "$window" "$picture"
}

case_number=0
# check_case BIRTH-TEXT DAY LANG
check_case() {
    local birth=$1 day=$2 lang=$3 apart
    case_number=$((case_number + 1))
    local shown=$E2E_TMP/shown-$case_number.png written=$E2E_TMP/written-$case_number.png
    printf 'Anna;%s\r\n' "$birth" >"$E2E_TMP/work/zentrel.ini"
    E2E_DATE=$day E2E_ENV="LANG=$lang" e2e_start_program
    shown_chart "$shown"
    e2e_end 5 "$E2E_APP"
    (cd "$E2E_TMP/work" && env -u DISPLAY LANG="$lang" LD_PRELOAD="$E2E_FAKETIME_LIB" FAKETIME="@2031-07-07 08:00:00" \
        timeout 20 "$ZENTREL" --chart "$written" --date "$day" >>"$E2E_TMP/zentrel.log" 2>&1) ||
        e2e_fail "case $case_number: --chart ended with $?"
    mkdir -p "$E2E_SHOTS"
    cp "$shown" "$E2E_SHOTS/shown-$day.png"
    [ -f "$written" ] && cp "$written" "$E2E_SHOTS/written-$day.png"
    apart=$(e2e_pixels_apart "$shown" "$written") || apart=unknown
    echo "case $case_number ($birth, $day, $lang): $apart pixels apart"
    if [ "$apart" != 0 ] && [ -f "$written" ]; then
        compare "$shown" "$written" "$E2E_SHOTS/difference-$day.png" 2>/dev/null || true
    fi
    e2e_check "case $case_number: the written chart from $day is the one Show Me shows" [ "$apart" = 0 ]
}

check_case 24/12/65 2026-12-20 en_GB.UTF-8
check_case 11/30/88 2027-03-05 en_US.UTF-8
check_case 15/06/27 2027-06-15 en_GB.UTF-8
[ "$E2E_FAILED" -eq 0 ]
