#!/usr/bin/env bash
# The program's XEmbed icons on a real XEmbed tray: a click acts when the button is released over the
# icon, not when it is pressed (pressing on an icon and letting go elsewhere does nothing), and a first
# name with markup in it shows literally in the tooltip, on one line; the status-notifier items that
# take the icons' place when a watcher comes carry it as the same plain text.
#   e2e_xembed.sh TRAY ZENTREL SNWATCHER SCREENSHOT-FOLDER      TRAY: trayer or tint2
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/panels.sh"
TRAY=$1
ZENTREL=$2
SNWATCHER=$3
E2E_SHOTS=$4/xembed-$TRAY
E2E_DATE=2026-12-20
NAME='A&B <i>x</i>'

e2e_prepare_home
e2e_start_display
case $TRAY in
trayer) e2e_start_tray ;;
tint2) e2e_require "the tint2 panel comes up" e2e_start_panel tint2 ;;
*)
    echo "unknown tray $TRAY" >&2
    exit 2
    ;;
esac
printf '%s;24/12/65\r\n' "$NAME" >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
mapfile -t levels < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')

icons_docked() {
    [ "$(e2e_xembed_icons | wc -l)" -eq 3 ]
}
e2e_require "three icons docked in the tray" e2e_wait 15 icons_docked
sleep 1
icon=$(e2e_first_line e2e_xembed_icons)
read -r width height < <(xwininfo -id "$icon" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
centre=("$((width / 2))" "$((height / 2))")
echo "icon window $icon, $width x $height"
away=(300 300)

# The tooltip: Qt's tooltip window of the program, mapped.
tooltip_window() {
    local id
    for id in $(xdotool search --onlyvisible --classname zentrel 2>/dev/null); do
        if e2e_output_has -F _NET_WM_WINDOW_TYPE_TOOLTIP xprop -id "$id" _NET_WM_WINDOW_TYPE; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
tooltip_shown() {
    tooltip_window >/dev/null
}
xdotool mousemove --window "$icon" "${centre[@]}"
sleep 0.2
xdotool mousemove --window "$icon" $((width / 2 + 1)) $((height / 2))
if e2e_wait 5 tooltip_shown && tip=$(tooltip_window); then
    echo "ok: hovering an icon shows its tooltip"
    sleep 0.3
    e2e_screenshot tooltip
    read -r tip_width tip_height < <(xwininfo -id "$tip" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    echo "tooltip window $tip, $tip_width x $tip_height"
    # One line of the default font: rich text would set the italic x and wrap the text over three lines.
    e2e_check "the tooltip is one line" [ "$tip_height" -lt 30 ]
    e2e_check "the tooltip is as wide as the whole text" [ "$tip_width" -gt 250 ]
else
    e2e_fail "hovering an icon shows its tooltip"
fi
xdotool mousemove "${away[@]}"
tooltip_gone() {
    ! tooltip_shown
}
e2e_check "the tooltip goes when the pointer leaves" e2e_wait 5 tooltip_gone

main_shown() {
    e2e_window_viewable "Zentrel by Malvo"
}
popup_shown() {
    e2e_window_viewable Form4 535,396
}
# Nothing is shown within the second and a half after the step; the display is asked again at the end.
stays_hidden() {
    local end=$((SECONDS + 2))
    while ((SECONDS < end)); do
        ! "$1" || return 1
        sleep 0.1
    done
}
# Presses a button on the icon and lets it go elsewhere.
press_and_leave() {
        xdotool mousemove --window "$icon" "${centre[@]}" mousedown "$1" mousemove "${away[@]}" mouseup "$1"
}

press_and_leave 1
e2e_check "left button pressed on an icon and released elsewhere shows no main window" stays_hidden main_shown
press_and_leave 3
e2e_check "right button pressed on an icon and released elsewhere shows no popup" stays_hidden popup_shown

xdotool mousemove --window "$icon" "${centre[@]}" mousedown 1
e2e_check "pressing the left button alone shows no main window" stays_hidden main_shown
xdotool mouseup 1
e2e_check "releasing it over the icon shows the main window" e2e_wait 5 main_shown
xdotool mousemove --window "$icon" "${centre[@]}" mousedown 3
e2e_check "pressing the right button alone shows no popup" stays_hidden popup_shown
xdotool mouseup 3
e2e_check "releasing it over the icon shows the popup at 535, 396" e2e_wait 5 popup_shown
sleep 0.3
e2e_screenshot popup

# A watcher comes: status-notifier items take the icons' place, with the same tooltips as plain text (the
# title of the tooltip; the description, which hosts may read as markup, stays empty).
e2e_start_watcher "$SNWATCHER"
e2e_require "three items registered with the watcher" e2e_wait 15 e2e_registered eq 3
tooltips=$(for item in $(e2e_item_names); do e2e_item_property "$item" ToolTip; done)
echo "$tooltips"
e2e_check "the emotional item's tooltip holds the name as it is, as plain text" \
    grep -qF "'Dear $NAME, you have ${levels[0]} % of your emotional power', '')" <<<"$tooltips"
icons_gone() {
    [ -z "$(e2e_xembed_icons)" ]
}
e2e_check "the XEmbed icons go" e2e_wait 10 icons_gone

xdotool mousemove 580 436 click 1
e2e_check "Close ends the program with status 0" e2e_program_ended 10

[ "$E2E_FAILED" -eq 0 ]
