#!/usr/bin/env bash
# What the tests under Wine share, sourced after tests/e2e/lib.sh: the prefix's short date pattern, the
# Windows names of files, the questions to the Windows side (wineprobe.exe, $WINEPROBE), the icons Wine
# docks in trayer's panel, the popup's Close and the folder windows of the program groups.

# A Wine prefix of the test's own, whose processes (its server, its shell) end with the test.
wine_cleanup() {
    local status=$?
    set +e
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    e2e_cleanup "$status"
}
wine_test_prefix() {
    export WINEPREFIX=$E2E_TMP/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap wine_cleanup EXIT
}

# The program folder as a user unpacks it, without the tests: copies it from the build's FROM into TO.
copy_program_folder() {
    local from=$1 to=$2 dll
    cp "$from"/zentrel.exe "$from"/lib*.dll "$to/"
    for dll in Core Gui Widgets DBus; do cp "$from/Qt6$dll.dll" "$to/"; done
    cp -r "$from/platforms" "$from/styles" "$to/"
}

set_short_date() {
    wine reg add 'HKCU\Control Panel\International' /v sShortDate /d "$1" /f >/dev/null 2>&1
}

# A file's Windows name: its path on drive Z:, which Wine maps to the root.
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# Asks the Windows side (wineprobe.exe) and prints its answer.
probe() {
    local answer=$E2E_TMP/probe.txt
    rm -f "$answer"
    wine "$WINEPROBE" "$@" "$(windows_path "$answer")" >/dev/null 2>&1 && cat "$answer"
}

# The icons Wine's shell docked in trayer's panel, one window id a line.
docked_icons() {
    xwininfo -root -tree 2>/dev/null | awk '
        /"panel": \("panel" "trayer"\)/ { inpanel = 1; depth = index($0, "0x"); next }
        inpanel && index($0, "0x") > 0 && index($0, "0x") <= depth { inpanel = 0 }
        inpanel && /\("explorer.exe" "explorer.exe"\)/ { print $1 }'
}

icons_docked() {
    [ "$(docked_icons | wc -l)" -eq "$1" ]
}

# Whether the tooltips of the icons give Anna the levels of today for a birth date on 24/12/1965.
tooltips_of_today() {
    local shown
    shown=$(probe tooltips) || return 1
    mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
    grep -qxF "Dear Anna, you have ${expected[0]} % of your emotional power" <<<"$shown" &&
        grep -qxF "Hello Anna, you have ${expected[1]} % of your intellectual power" <<<"$shown" &&
        grep -qxF "Well Anna, you have ${expected[2]} % of your physical power" <<<"$shown"
}

# The popup of a right click on the first icon, at its place.
open_popup() {
    xdotool mousemove --window "$(docked_icons | head -n 1)" 10 16 click 3
    e2e_wait 5 e2e_window_viewable Form4 535,396
}

# Close on the popup ends the program with status 0 and takes its icons away.
close_from_popup() {
    e2e_require "a right click shows the popup" open_popup
    xdotool mousemove 580 436 click 1
    e2e_check "Close ends the program with status 0" e2e_program_ended 15
    e2e_check "Close removes the three icons" e2e_wait 10 icons_docked 0
}

# Program Manager shows each group as it is told (under Wine, as a folder window of its shell), and the
# user closes those windows.
groups_shown() {
    e2e_window_viewable StartUp && e2e_window_viewable Zentrel
}

# Wine's shell opens a folder window for CreateGroup and another for ShowGroup, each from a process of
# its own that may take seconds to start: closed until none comes for ten seconds (one came over five
# seconds late once, and took the name typed next).
close_groups() {
    probe close StartUp >/dev/null && probe close Zentrel >/dev/null
    sleep 10
    ! e2e_window_viewable StartUp && ! e2e_window_viewable Zentrel
}

# The first run's Setup page in the window given: the user clicks into the name field and types "anna"
# and the birth date 24/12/65 (Enter then confirms).
type_setup() {
    local window=$1
    xdotool mousemove --window "$window" 252 106 click 1
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 30 "anna"
    xdotool key Tab
    xdotool type --delay 30 241265
    sleep 0.2
}

# Whether a file holds the settings line that Setup writes for Anna, byte for byte.
holds_annas_settings() {
    [ -f "$1" ] && [ "$(od -An -c "$1" | tr -s ' ')" = "$(printf 'Anna;24/12/65\r\n' | od -An -c | tr -s ' ')" ]
}
