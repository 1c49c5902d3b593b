#!/usr/bin/env bash
# The windows on a scaled desktop (QT_SCALE_FACTOR 2 and 1.25): the popup opens where the Parts place it
# in logical pixels, or just inside a screen too small for that place; the windows keep their logical
# sizes, the docked icons show the picture drawn for their size, and screenshots of the main window, the
# popup and the About window are kept to look at.
#   e2e_scaled.sh ZENTREL ICONMATCH SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
ICONMATCH=$2
SHOTS=$3/scaled
E2E_DATE=2026-12-20
E2E_SCREEN=2560x1600

e2e_prepare_home
e2e_start_display
e2e_start_tray
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

# Device pixels of a logical length at the scale, as Qt rounds them.
scaled() {
    awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'
}
size_of() {
    local id
    id=$(e2e_window_id "$1") || return 1
    xwininfo -id "$id" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

for scale in 2 1.25; do
    E2E_SHOTS=$SHOTS/$scale
    E2E_ENV="QT_SCALE_FACTOR=$scale"
    e2e_start_program
    e2e_require "three icons docked at scale $scale" e2e_wait 15 e2e_icons_docked 3

    # The docked icon is as large as the tray makes it; its picture is the one drawn for that size.
    icon=$(e2e_docked_icons | tail -n 1)
    e2e_import "$icon" "$E2E_TMP/icon.png"
    colours=$(identify -format '%k' "$E2E_TMP/icon.png")
    echo "scale $scale: the docked icon window is $(identify -format '%wx%h' "$E2E_TMP/icon.png") with $colours colours"
    # The 16 colours of the pictures and the panel behind them: nothing smoothed in between.
    e2e_check "scale $scale: the docked icon is not smoothed" [ "$colours" -le 17 ]
    mkdir -p "$SHOTS"
    cp "$E2E_TMP/icon.png" "$E2E_SHOTS-icon.png"

    e2e_click_icon 1
    e2e_check "scale $scale: a left click shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
    sleep 0.5
    e2e_import "$(e2e_window_id "Zentrel by Malvo")" "$E2E_SHOTS-main-window.png"
    echo "screenshot: $E2E_SHOTS-main-window.png ($(size_of "Zentrel by Malvo"))"

    e2e_click_icon 3
    place="$(scaled 535 "$scale"),$(scaled 396 "$scale")"
    e2e_check "scale $scale: the popup at logical 535, 396, that is $place" e2e_wait 5 e2e_window_viewable Form4 "$place"
    e2e_check "scale $scale: the popup is 92 x 49 logical pixels" \
        [ "$(size_of Form4)" = "$(scaled 92 "$scale")x$(scaled 49 "$scale")" ]
    sleep 0.3
    e2e_import "$(e2e_window_id Form4)" "$E2E_SHOTS-popup.png"
    echo "screenshot: $E2E_SHOTS-popup.png"

    xdotool mousemove "$(scaled 580 "$scale")" "$(scaled 420 "$scale")" click 1
    e2e_check "scale $scale: About Zentrel shows the About window" e2e_wait 5 e2e_window_viewable "About Zentrel by Malvo"
    e2e_check "scale $scale: the About window is 416 x 362 logical pixels" \
        [ "$(size_of "About Zentrel by Malvo")" = "$(scaled 416 "$scale")x$(scaled 362 "$scale")" ]
    sleep 0.3
    e2e_import "$(e2e_window_id "About Zentrel by Malvo")" "$E2E_SHOTS-about.png"
    echo "screenshot: $E2E_SHOTS-about.png"
    e2e_screenshot screen

    e2e_click_icon 3
    e2e_wait 5 e2e_window_viewable Form4 "$place"
    xdotool mousemove "$(scaled 580 "$scale")" "$(scaled 436 "$scale")" click 1
    e2e_check "scale $scale: Close ends the program" e2e_program_ended 10
    e2e_wait 5 e2e_icons_docked 0 || true
done

# At scale 2 a 1024 x 768 screen is 512 x 384 logical pixels: 535, 396 lies off it, and the popup moves
# just enough to be whole on the screen, to 420, 335.
e2e_start_server xvfb-small number Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset
export DISPLAY=:$number
e2e_require "the small display $DISPLAY answers" e2e_wait 10 bash -c 'xwininfo -root >/dev/null 2>&1'
e2e_start_tray
E2E_SHOTS=$SHOTS/small
E2E_ENV="QT_SCALE_FACTOR=2"
e2e_start_program
e2e_require "three icons docked on the small screen" e2e_wait 15 e2e_icons_docked 3
e2e_click_icon 3
e2e_check "the popup at logical 420, 335, that is 840, 670" e2e_wait 5 e2e_window_viewable Form4 840,670
sleep 0.3
e2e_screenshot screen
xdotool mousemove $((840 + 90)) $((670 + 80)) click 1
e2e_check "Close on the moved popup ends the program" e2e_program_ended 10

[ "$E2E_FAILED" -eq 0 ]
