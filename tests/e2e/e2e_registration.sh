#!/usr/bin/env bash
# Status-notifier watchers that answer late, drop an item while the program runs, forget one, or own
# their name before their object is there. The three items register one after the other, heart, bulb,
# tree, each once the watcher has answered the one before; the start-up does not wait for a host that
# was there to read them, while with a watcher that comes up later each waits for the host to read the
# one before, until the host lets one wait two seconds. An item the watcher lets go, or that finds no watcher's object yet, comes back, with
# growing pauses when the watcher keeps letting it go. Before the first reading an item without a
# tooltip offers no title, and the menu that GNOME-like hosts get has no empty entry.
#   e2e_registration.sh ZENTREL SNWATCHER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display

# The cycle an item shows, from its Id.
cycle_of() {
    local id
    id=$(e2e_item_property "$1" Id) || return 1
    [[ $id =~ zentrel-([a-z]+) ]] && echo "${BASH_REMATCH[1]}"
}
# The cycles of the items the watcher took, in the order it took them.
taken_cycles() {
    local item cycles=()
    for item in $(e2e_item_names); do
        cycles+=("$(cycle_of "$item")")
    done
    echo "${cycles[*]}"
}
item_of() {
    local item
    for item in $(e2e_item_names); do
        if [ "$(cycle_of "$item")" = "$1" ]; then
            echo "$item"
            return 0
        fi
    done
    return 1
}
# The time in ms from the first item the watcher took to the last.
spread() {
    awk '/^registered / { if (first == "") first = $3; last = $3 } END { print last - first }' "$E2E_TMP/watcher.log"
}
# The time in ms between the last two items the watcher took.
last_gap() {
    awk '/^registered / { before = last; last = $3 } END { print last - before }' "$E2E_TMP/watcher.log"
}
# The shortest time in ms between two items the watcher took.
shortest_gap() {
    awk '/^registered / { if (last != "") { gap = $3 - last; if (min == "" || gap < min) min = gap } last = $3 }
        END { print min }' "$E2E_TMP/watcher.log"
}
times_taken() {
    grep -c "^registered $1 " "$E2E_TMP/watcher.log" || true
}
watcher_lists() {
    e2e_output_has -F "'$1'" gdbus call --session --dest org.kde.StatusNotifierWatcher \
        --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems
}
all_listed() {
    local cycle item
    for cycle in emotional intellectual physical; do
        item=$(item_of "$cycle") && watcher_lists "$item" || return 1
    done
}
menu_layout() {
    gdbus call --session --dest "$1" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []'
}
# Whether the first entry of an item's menu has that label.
menu_starts_with() {
    local layout
    layout=$(menu_layout "$1") || return 1
    [[ $layout =~ \'label\':\ \<\'([^\']*)\'\> ]] && [ "${BASH_REMATCH[1]}" = "$2" ]
}
menu_has_no_empty_entry() {
    ! e2e_output_has -F "'label': <''>" menu_layout "$1"
}
has_tooltip() {
    ! e2e_output_has -F "(<('', @a(iiay) [], '', '')>,)" e2e_item_property "$1" ToolTip
}
restart_watcher() {
    e2e_end_named snwatcher
    e2e_start_watcher "$SNWATCHER" "$@"
}

# 0. A panel whose host never reads the items, there before the program: the start-up waits for no
# host, and the order holds.
e2e_start_watcher "$SNWATCHER" --no-read 1
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"
e2e_start_program
e2e_require "three items registered" e2e_wait 15 e2e_registered eq 3
echo "from the first registration to the last: $(spread) ms"
e2e_check "the watcher took heart, bulb and tree in that order" [ "$(taken_cycles)" = "emotional intellectual physical" ]
e2e_check "without waiting for the host's reads" [ "$(spread)" -lt 1000 ]
e2e_kill "$E2E_APP"
e2e_require "the program ends" e2e_wait_gone 10 "$E2E_APP"
rm "$E2E_TMP/work/zentrel.ini"
e2e_end_named snwatcher

# 1. A first run on a GNOME-like desktop, with a watcher that answers each registration 400 ms late.
e2e_start_watcher "$SNWATCHER" --answer-after 400
E2E_ENV=XDG_CURRENT_DESKTOP=GNOME e2e_start_program
e2e_require "three items registered" e2e_wait 15 e2e_registered eq 3
e2e_check "the watcher took heart, bulb and tree in that order" [ "$(taken_cycles)" = "emotional intellectual physical" ]
echo "shortest time between two registrations: $(shortest_gap) ms"
e2e_check "each registration came after the answer to the one before" [ "$(shortest_gap)" -ge 380 ]

emotional=$(item_of emotional)
intellectual=$(item_of intellectual)
physical=$(item_of physical)
for item in "$emotional" "$intellectual" "$physical"; do
    echo "$(cycle_of "$item"): Title $(e2e_item_property "$item" Title) ToolTip $(e2e_item_property "$item" ToolTip)"
done
e2e_check "no title stands in for the emotional item's missing tooltip" \
    e2e_output_has -Fx "(<''>,)" e2e_item_property "$emotional" Title
e2e_check "nor for the intellectual one's" e2e_output_has -Fx "(<''>,)" e2e_item_property "$intellectual" Title
e2e_check "the physical item, with its tooltip, has its title" \
    e2e_output_has -Fx "(<'Zentrel physical'>,)" e2e_item_property "$physical" Title
menu_layout "$emotional"
e2e_check "the emotional menu has no empty entry" menu_has_no_empty_entry "$emotional"
e2e_check "and starts with Your Power" menu_starts_with "$emotional" "Your Power"

# The user sets up and hides the window: the first reading fills tooltips, titles and the menu entry.
window=$(e2e_window_id "Zentrel by Malvo")
xdotool windowfocus --sync "$window"
xdotool key ctrl+a
xdotool type --delay 30 "Anna"
xdotool key Tab
xdotool type --delay 30 241265
xdotool key Return
e2e_require "Enter writes zentrel.ini" e2e_wait 5 test -s "$E2E_TMP/work/zentrel.ini"
sleep 0.3
xdotool mousemove --window "$window" 175 266 click 1
e2e_require "the first reading reaches the tray" e2e_wait 10 has_tooltip "$emotional"
mapfile -t levels < <(e2e_expected_icons 1965-12-24 | awk '{print $2}')
greeting="Dear Anna, you have ${levels[0]} % of your emotional power"
e2e_check "the emotional menu now starts with its tooltip" e2e_wait 5 menu_starts_with "$emotional" "$greeting"
e2e_check "and the emotional item has its title" \
    e2e_output_has -Fx "(<'Zentrel emotional'>,)" e2e_item_property "$emotional" Title

# 2. A watcher that drops the bulb 1.6 s after taking it, as GNOME's did at a late start.
restart_watcher --drop 2:1600
e2e_require "the new watcher takes three items" e2e_wait 15 e2e_registered ge 3
bulb=$(item_of intellectual)
taken_twice() {
    [ "$(times_taken "$1")" -eq 2 ]
}
e2e_check "the dropped bulb is registered again" e2e_wait 10 taken_twice "$bulb"
e2e_check "and the watcher lists all three" e2e_wait 5 all_listed

# 3. A watcher that answers the tree's registration without taking it.
restart_watcher --forget 3
e2e_require "the watcher forgot one" e2e_wait 15 grep -q '^forgot ' "$E2E_TMP/watcher.log"
e2e_check "the forgotten item registers again and all three are listed" e2e_wait 10 all_listed

# 4. A watcher that drops the heart every time it takes it: it comes back after pauses that grow, a few
# times, never in a loop.
restart_watcher --keep-dropping 1
e2e_require "the watcher takes the heart" e2e_wait 15 e2e_registered ge 1
heart=$(item_of emotional)
sleep 9
taken=$(times_taken "$heart")
echo "the heart was taken $taken times in 9 s"
e2e_check "the heart came back after each drop, with growing pauses" [ "$taken" -ge 3 -a "$taken" -le 5 ]
e2e_check "the bulb stays listed" watcher_lists "$(item_of intellectual)"
e2e_check "the tree stays listed" watcher_lists "$(item_of physical)"

# 5. A watcher that owns its name 300 ms before its object is there, as Plasma 6's module daemon while it
# loads its watcher: the first registration finds no object, and every item registers once it is there.
restart_watcher --object-after 300
e2e_require "the watcher's object comes" e2e_wait 5 grep -q '^object ' "$E2E_TMP/watcher.log"
e2e_check "all three items register with it" e2e_wait 10 all_listed

# 6. A watcher that comes up later and whose host never reads: the first item waits two seconds for the
# host, and the others no more.
restart_watcher --no-read 1
e2e_require "the watcher takes three items" e2e_wait 15 e2e_registered eq 3
echo "from the first registration to the last: $(spread) ms, the last two $(last_gap) ms apart"
e2e_check "heart, bulb and tree in that order" [ "$(taken_cycles)" = "emotional intellectual physical" ]
e2e_check "the bulb waited for the heart to be read" [ "$(spread)" -ge 1500 ]
e2e_check "and the tree did not wait again" [ "$(last_gap)" -lt 1000 ]

# Close from the menu still ends the program at once.
tree=$(item_of physical)
layout=$(menu_layout "$tree")
[[ $layout =~ \(([0-9]+),\ \{\'label\':\ \<\'Close\'\> ]]
gdbus call --session --dest "$tree" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
    "${BASH_REMATCH[1]}" clicked '<0>' 'uint32 0' >/dev/null
e2e_check "Close from the menu ends the program with status 0" e2e_program_ended 10

[ "$E2E_FAILED" -eq 0 ]
