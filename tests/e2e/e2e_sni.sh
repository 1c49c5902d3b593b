#!/usr/bin/env bash
# The program with a StatusNotifierItem host: a private session bus with a watcher of our own stands in
# for a KDE-style panel. The three items carry the tooltips of today's levels, Activate opens the main
# window, ContextMenu the popup, and "Close" takes the items off the bus.
#   e2e_sni.sh ZENTREL SNWATCHER SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
E2E_SHOTS=$3/sni
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program

e2e_require "three items registered with the watcher" e2e_wait 15 e2e_registered eq 3

mapfile -t levels < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
tooltips=$(for item in $(e2e_item_names); do e2e_item_property "$item" ToolTip; done)
echo "$tooltips"
e2e_check "emotional tooltip" grep -qF "Dear Anna, you have ${levels[0]} % of your emotional power" <<<"$tooltips"
e2e_check "intellectual tooltip" grep -qF "Hello Anna, you have ${levels[1]} % of your intellectual power" <<<"$tooltips"
e2e_check "physical tooltip" grep -qF "Well Anna, you have ${levels[2]} % of your physical power" <<<"$tooltips"
# A screen reader's words for each icon, in the level's picture and in the attention one: its tooltip.
descriptions=$(for item in $(e2e_item_names); do
    for property in IconAccessibleDesc AttentionAccessibleDesc; do
        echo "$property $(e2e_item_property "$item" "$property")"
    done
done)
echo "$descriptions"
for property in IconAccessibleDesc AttentionAccessibleDesc; do
    e2e_check "$property of the emotional item" \
        grep -qF "$property (<'Dear Anna, you have ${levels[0]} % of your emotional power'>,)" <<<"$descriptions"
    e2e_check "$property of the intellectual item" \
        grep -qF "$property (<'Hello Anna, you have ${levels[1]} % of your intellectual power'>,)" <<<"$descriptions"
    e2e_check "$property of the physical item" \
        grep -qF "$property (<'Well Anna, you have ${levels[2]} % of your physical power'>,)" <<<"$descriptions"
done
for item in $(e2e_item_names); do
    e2e_check "$item has a 32 x 32 picture" e2e_output_has -F '(32, 32' e2e_item_property "$item" IconPixmap
    echo "$item Id: $(e2e_item_property "$item" Id)"
done

first=$(e2e_first_line e2e_item_names)
gdbus call --session --dest "$first" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 100 100 >/dev/null
e2e_check "Activate shows the main window" e2e_wait 5 e2e_window_viewable "Zentrel by Malvo"
gdbus call --session --dest "$first" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.ContextMenu 100 100 >/dev/null
e2e_check "ContextMenu shows the popup at 535, 396" e2e_wait 5 e2e_window_viewable Form4 535,396
sleep 0.3
e2e_screenshot popup

xdotool mousemove 580 436 click 1
e2e_check "Close ends the program with status 0" e2e_program_ended 10
names=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames)
e2e_check "the items are gone from the bus" bash -c "! grep -q StatusNotifierItem <<<'$names'"

# A GNOME-like host shows only menus it is given and never asks for the popup: the popup's choices come
# as an exported menu there.
before=$(e2e_registered_items)
E2E_ENV=XDG_CURRENT_DESKTOP=ubuntu:GNOME e2e_start_program
e2e_require "the second start registers three items" e2e_wait 15 e2e_registered ge $((before + 3))
item=$(e2e_item_names | tail -n 1)
e2e_check "the GNOME item exports a menu" e2e_output_has -F /MenuBar e2e_item_property "$item" Menu
layout=$(gdbus call --session --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []')
echo "$layout"
menu_id() {
    grep -oE "<\(([0-9]+), \{[^}]*'label': <'$1'>" <<<"$layout" | grep -oE '^<\([0-9]+' | tr -dc 0-9
}
about_id=$(menu_id "About Zentrel")
close_id=$(menu_id Close)
e2e_check "the menu holds O.K., About Zentrel and Close" [ -n "$(menu_id 'O.K.')" -a -n "$about_id" -a -n "$close_id" ]
gdbus call --session --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
    "$about_id" clicked '<0>' 'uint32 0' >/dev/null
e2e_check "About Zentrel from the menu shows the About window" e2e_wait 5 e2e_window_viewable "About Zentrel by Malvo"
gdbus call --session --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
    "$close_id" clicked '<0>' 'uint32 0' >/dev/null
e2e_check "Close from the menu ends the program with status 0" e2e_program_ended 10

# The first run has no reading before its window is closed: the icons are described by their titles,
# and the physical one by the tooltip it has from the start.
rm "$E2E_TMP/work/zentrel.ini"
before=$(e2e_registered_items)
e2e_start_program
e2e_require "the first run registers three items" e2e_wait 15 e2e_registered ge $((before + 3))
descriptions=$(for item in $(e2e_item_names | tail -n 3); do e2e_item_property "$item" IconAccessibleDesc; done)
echo "$descriptions"
e2e_check "the emotional item by its title" grep -qxF "(<'Zentrel emotional'>,)" <<<"$descriptions"
e2e_check "the intellectual item by its title" grep -qxF "(<'Zentrel intellectual'>,)" <<<"$descriptions"
e2e_check "the physical item by its tooltip" grep -qxF "(<'Voici votre degré physique'>,)" <<<"$descriptions"

[ "$E2E_FAILED" -eq 0 ]
