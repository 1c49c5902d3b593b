#!/usr/bin/env bash
# The Windows program under Wine on an Xvfb with trayer, installed as a user installs it (the program
# folder, with its DLLs, as the working folder): --version answers; the first run shows Setup and adds
# the program to the groups "Startup" and "Zentrel" through Program Manager; a name, a birth date and
# Enter write zentrel.ini; the three icons dock with today's tooltips; a left click shows "Your Power"
# with today's levels, a second start shows it too and ends, a right click shows the popup at 535, 396
# with no taskbar button, its About button the About window, and Close ends the program with status 0
# and takes the icons away; the StartUp shortcut, opened with the system folder as the current folder as
# at logon, starts the program in its own folder with Anna's levels. The day-month order follows the
# short date pattern of the Wine prefix.
#   e2e_wine.sh PROGRAM-FOLDER WINEPROBE METERLEVEL VERSION SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/winelib.sh"
PROGRAM_FOLDER=$1
WINEPROBE=$2
METERLEVEL=$3
VERSION=$4
E2E_SHOTS=$5/wine
# The program runs on the real clock: Wine's clock is the machine's.
E2E_DATE=$(date +%F)

wine_test_prefix

e2e_prepare_home
e2e_start_display
e2e_start_tray
"$(dirname "$0")/prefix.sh"
set_short_date dd/MM/yy

# The program folder as a user unpacks it, which is also the working folder.
work=$E2E_TMP/work
copy_program_folder "$PROGRAM_FOLDER" "$work"
ZENTREL=$work/zentrel.exe

start_program() {
    (cd "$work" && exec wine "$ZENTREL" >>"$E2E_TMP/zentrel.log" 2>&1) &
    E2E_APP=$!
    e2e_track "$E2E_APP"
}

programs=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs)
shortcut_points_at_the_program() {
    local link=$1
    [ -f "$link" ] || return 1
    # The shortcut holds the program's Windows path (in any case Windows chooses).
    grep -aqiF "$(windows_path "$ZENTREL")" <(tr -d '\0' <"$link")
}

# --- --version answers and ends before anything starts, as on Linux.
(cd "$work" && wine "$ZENTREL" --version </dev/null >"$E2E_TMP/version.txt" 2>/dev/null)
# A console line on Windows ends in CR LF.
e2e_check "--version answers" [ "$(cat "$E2E_TMP/version.txt")" = "zentrel $VERSION"$'\r' ]
e2e_check "and writes nothing" [ ! -e "$work/zentrel.ini" ]

# --- First run: Setup, the program groups, a name and a birth date.
start_program
e2e_require "a first run shows the main window" e2e_wait 20 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
sleep 0.5
e2e_screenshot first-run
e2e_check "the first run adds the program to Startup" e2e_wait 20 \
    shortcut_points_at_the_program "$programs/StartUp/Zentrel by Malvo.lnk"
e2e_check "and to a group of its own" e2e_wait 20 \
    shortcut_points_at_the_program "$programs/Zentrel/Zentrel by Malvo.lnk"
e2e_check "the groups are shown" e2e_wait 10 groups_shown
sleep 1
e2e_check "their folder windows close" e2e_wait 60 close_groups
type_setup "$window"
e2e_screenshot typed
xdotool key Return
e2e_check "Enter writes zentrel.ini byte for byte" e2e_wait 5 holds_annas_settings "$work/zentrel.ini"

# --- The tray: three icons, and their tooltips once the first run's window has been closed.
e2e_require "three icons docked in the tray" e2e_wait 15 icons_docked 3
e2e_check "until the window is closed, only the physical icon has a tooltip, the first run's" \
    [ "$(probe tooltips)" = "Voici votre degré physique" ]
xdotool mousemove --window "$window" 170 283 click 1
e2e_check "the window's hide button hides it" e2e_wait 5 e2e_window_hidden "Zentrel by Malvo"
e2e_check "then the icons' tooltips give Anna today's levels" e2e_wait 5 tooltips_of_today
probe tooltips || true
# A tooltip as the user sees it, on hovering the first icon.
xdotool mousemove --window "$(docked_icons | head -n 1)" 10 16
sleep 2
e2e_screenshot tray

# --- A left click: "Your Power" with today's levels.
xdotool mousemove --window "$(docked_icons | head -n 1)" 10 16 click 1
e2e_require "a left click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
sleep 0.5
e2e_import "$window" "$E2E_TMP/power.png"
mkdir -p "$E2E_SHOTS" && cp "$E2E_TMP/power.png" "$E2E_SHOTS/main-window.png"
echo "screenshot: $E2E_SHOTS/main-window.png"
mapfile -t expected < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
mapfile -t shown < <("$METERLEVEL" "$E2E_TMP/power.png" | awk '{print $1}')
echo "meters show ${shown[*]}, today's levels are ${expected[*]}"
e2e_check "\"Your Power\" shows today's levels" [ "${shown[*]}" = "${expected[*]}" ]

# --- A second start shows the running program's main window and ends.
xdotool windowfocus --sync "$window" key alt+F4
e2e_check "Alt+F4 hides the main window" e2e_wait 5 e2e_window_hidden "Zentrel by Malvo"
(cd "$work" && exec wine "$ZENTREL" >>"$E2E_TMP/second.log" 2>&1) &
second=$!
e2e_track "$second"
E2E_LOGS+=("$E2E_TMP/second.log")
e2e_check "a second start ends by itself" e2e_wait_gone 15 "$second"
second_status=0
wait "$second" || second_status=$?
echo "the second start ended with status $second_status"
e2e_check "with status 0" [ "$second_status" -eq 0 ]
e2e_check "and the running program shows its main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
e2e_check "the running program still has its three icons" icons_docked 3

# --- A right click: the popup at 535, 396, with no taskbar button.
e2e_require "a right click shows the popup at 535, 396" open_popup
sleep 0.3
e2e_screenshot popup
style=$(probe exstyle Form4 || echo none)
echo "the popup's extended style: $style"
# A tool window (WS_EX_TOOLWINDOW) that does not ask for a button (WS_EX_APPWINDOW) has none.
e2e_check "the popup is a tool window without a taskbar button" \
    python3 -c "import sys; s = int(sys.argv[1], 16); sys.exit(not (s & 0x80 and not s & 0x40000))" "$style"
xdotool mousemove 580 420 click 1
e2e_check "About Zentrel shows the About window" e2e_wait 5 e2e_window_viewable "About Zentrel by Malvo"
sleep 0.5
e2e_screenshot about
close_from_popup

# --- At logon: the StartUp shortcut starts the program in its folder ("Start in"), whatever the current
# folder of the shell that opens it, so that it reads Anna's settings and shows no Setup.
startup_link=$programs/StartUp/"Zentrel by Malvo.lnk"
shortcut=$(probe shortcut "$(windows_path "$startup_link")" || true)
echo "the StartUp shortcut: ${shortcut//$'\n'/, }"
e2e_check "the StartUp shortcut starts in the program's folder" \
    [ "$(sed -n 2p <<<"$shortcut" | tr 'A-Z' 'a-z')" = "$(windows_path "$work" | tr 'A-Z' 'a-z')" ]
opened_from=$(probe open "$(windows_path "$startup_link")" || true)
echo "the shortcut was opened with the current folder ${opened_from:-(not opened)}"
e2e_require "opened from the system folder, the shortcut starts the program" e2e_wait 20 icons_docked 3
e2e_check "which gives Anna today's levels" e2e_wait 5 tooltips_of_today
e2e_check "and opens no Setup" e2e_window_hidden "Zentrel by Malvo"
# The program started by the shell is no child of this script: its icons going show that it ended.
e2e_require "a right click shows the popup" open_popup
xdotool mousemove 580 436 click 1
e2e_check "Close ends it and removes the three icons" e2e_wait 15 icons_docked 0

# --- The month-first short date pattern of the United States reads the settings file month first.
set_short_date M/d/yyyy
printf 'Anna;12/24/65\r\n' >"$work/zentrel.ini"
start_program
e2e_require "three icons docked again" e2e_wait 20 icons_docked 3
e2e_check "with M/d/yyyy, 12/24/65 gives the same levels" e2e_wait 5 tooltips_of_today
e2e_check "and no main window opens (no first run)" e2e_window_hidden "Zentrel by Malvo"

# --- "Show Me" on the Details page: the chart layout at left 4, top 14, as Windows places it.
xdotool mousemove --window "$(docked_icons | head -n 1)" 10 16 click 1
e2e_require "a left click shows the main window again" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
echo "the main window is at $(e2e_place_of "$window"); Windows places its frame and client area at" \
    "$(probe place "Zentrel by Malvo" | tr '\n' ' ')"
# The places of the Linux tests, 17 pixels lower: Wine's window holds its title bar.
xdotool mousemove --window "$window" 90 28 click 1
sleep 0.3
xdotool mousemove --window "$window" 175 227 click 1
sleep 1
window=$(e2e_window_id "Zentrel by Malvo" || true)
echo "after Show Me the window is at $(e2e_place_of "$window" 2>/dev/null); Windows places its frame and" \
    "client area at $(probe place "Zentrel by Malvo" | tr '\n' ' ')"
e2e_screenshot chart
e2e_check "Show Me places the chart layout at 4, 14" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo" 4,14
close_from_popup

[ "$E2E_FAILED" -eq 0 ]
