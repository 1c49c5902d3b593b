#!/usr/bin/env bash
# Another client on the session bus floods one method of the program after another, never reading what
# comes back: the items' properties (with and without asking for a reply), their clicks, the menu's
# calls and the single-instance call. Meanwhile and afterwards a second client times the answers to the
# items, the menu and ShowMainWindow; the program's resident size is sampled throughout. Every flood
# must leave the program answering everyone and within half as much again as its idle size. The
# figures are printed; how fast the answers come is measured, not judged, here.
#   e2e_busflood.sh ZENTREL SNWATCHER [SECONDS-PER-FLOOD] [CALLS-PER-SECOND] [FLOODS...]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
SECONDS_PER_FLOOD=${3:-2}
RATE=${4:-10000}
shift $(($# < 4 ? $# : 4))
BUSCLIENT="python3 $(dirname "$0")/busclient.py"
E2E_DATE=2026-12-20
# Under AddressSanitizer freed memory is held back, 256 MB of it by default, so that a late use of it is
# caught: every flood would fill that much whatever the program keeps. A small hold still catches most.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=16
fi
# The limits of the desktop's own session bus: a caller may wait for 50,000 answers at once, and the bus
# keeps up to 1 GB for each connection.
E2E_BUS_LIMITS='<limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_replies_per_connection">50000</limit>'

e2e_prepare_home
e2e_start_display
# A client that stays on the display between the program's runs, so that the server never resets for
# want of one while the next run connects.
xprop -root -spy _NET_ACTIVE_WINDOW >/dev/null 2>&1 &
e2e_track $!
e2e_start_watcher "$SNWATCHER"
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

rss_kb() {
    awk '/^VmRSS:/ {print $2}' "/proc/$E2E_APP/status" 2>/dev/null || echo 0
}

# The items of the program that runs now.
program_items() {
    e2e_item_names | grep -F "StatusNotifierItem-$E2E_APP-" || true
}

# A fresh program for each flood, so that each starts from the same idle size. Outside KDE the items
# export a menu, and ContextMenu still opens the popup.
start_program() {
    e2e_start_program
    e2e_require "three items registered with the watcher" e2e_wait 15 bash -c "[ \$(grep -c 'StatusNotifierItem-$E2E_APP-' '$E2E_TMP/watcher.log') -eq 3 ]"
    mapfile -t items < <(program_items)
    item=${items[0]}
    # Settled: the first icons and tooltips are out, and the main window and the popup have been shown
    # once each, as every flood below shows one of them.
    gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.ContextMenu 10 10 >/dev/null
    gdbus call --session --dest org.zentrel.Zentrel --object-path /Zentrel \
        --method org.zentrel.Zentrel.ShowMainWindow >/dev/null
    sleep 1.5
    idle=$(rss_kb)
    pings="[$(for name in "${items[@]}"; do
        printf '["%s", "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get", "ss", ["org.kde.StatusNotifierItem", "Id"]], ' "$name"
    done) $(menu_call GetLayout iias '[0, -1, []]'), $show_call]"
    idle_log=$E2E_TMP/idle.log
    $BUSCLIENT ping "$pings" --seconds 1 >"$idle_log" 2>&1 || true
}

item_call() {
    printf '["%s", "/StatusNotifierItem", "%s", "%s", %s]' "$item" "$1" "$2" "$3"
}
menu_call() {
    printf '["%s", "/MenuBar", "com.canonical.dbusmenu.%s", "%s", %s]' "$item" "$1" "$2" "$3"
}
show_call='["org.zentrel.Zentrel", "/Zentrel", "org.zentrel.Zentrel.ShowMainWindow", "", []]'
# The floor, timed by a third client at the same time: the bus daemon's own answer and that of another Qt
# program on the bus, the watcher, which nobody floods. What the flood costs everyone on the bus shows
# there: the bus daemon stops everyone for a while when the flooding client leaves it with all the
# answers it never read.
floor_pings='[["org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId", "", []],
    ["org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get", "ss",
     ["org.kde.StatusNotifierWatcher", "ProtocolVersion"]]]'

# name | call | flags for the flooding client
flood_list() {
    floods=(
    "GetAll, no reply expected|$(item_call org.freedesktop.DBus.Properties.GetAll s '["org.kde.StatusNotifierItem"]')|--no-reply --read"
    "GetAll, replies never read|$(item_call org.freedesktop.DBus.Properties.GetAll s '["org.kde.StatusNotifierItem"]')|"
    "Get IconPixmap|$(item_call org.freedesktop.DBus.Properties.Get ss '["org.kde.StatusNotifierItem", "IconPixmap"]')|"
    "ContextMenu|$(item_call org.kde.StatusNotifierItem.ContextMenu ii '[10, 10]')|"
    "Activate|$(item_call org.kde.StatusNotifierItem.Activate ii '[10, 10]')|"
    "Event clicked|$(menu_call Event isvu '[2, "clicked", ["i", 0], 0]')|"
    "GetProperty|$(menu_call GetProperty is '[1, "enabled"]')|"
    "GetGroupProperties|$(menu_call GetGroupProperties aias '[[1, 2, 3, 99], []]')|"
    "GetLayout|$(menu_call GetLayout iias '[0, -1, []]')|"
    "ShowMainWindow|$show_call|"
    )
}

item=ITEM
flood_list
names=()
for flood in "${floods[@]}"; do
    names+=("${flood%%|*}")
done
for name in "${names[@]}"; do
    if [ $# -gt 0 ] && ! e2e_output_has -xF "$name" printf '%s\n' "$@"; then
        continue
    fi
    start_program
    flood_list
    for flood in "${floods[@]}"; do
        [ "${flood%%|*}" = "$name" ] && IFS='|' read -r _ call flags <<<"$flood"
    done
    log=$E2E_TMP/ping-$(tr -c 'a-zA-Z' - <<<"$name").log
    E2E_LOGS+=("$log")
    mapfile -t args < <(python3 -c 'import json, sys; [print(json.dumps(a) if not isinstance(a, str) else a) for a in json.loads(sys.argv[1])]' "$call")
    # shellcheck disable=SC2086
    $BUSCLIENT flood "${args[@]}" --rate "$RATE" --seconds "$SECONDS_PER_FLOOD" $flags >"$E2E_TMP/flood.log" 2>&1 &
    flooder=$!
    e2e_track "$flooder"
    floor_log=$E2E_TMP/floor.log
    trace=() floor_trace=()
    # BUSFLOOD_TRACES names a folder that keeps each answer's time during each flood.
    if [ -n "${BUSFLOOD_TRACES:-}" ]; then
        trace=(--trace "$BUSFLOOD_TRACES/$(tr -c 'a-zA-Z' - <<<"$name")trace")
        floor_trace=(--trace "$BUSFLOOD_TRACES/$(tr -c 'a-zA-Z' - <<<"$name")floor")
    fi
    $BUSCLIENT ping "$pings" --seconds "$SECONDS_PER_FLOOD" "${trace[@]}" >"$log" 2>&1 &
    pinger=$!
    e2e_track "$pinger"
    $BUSCLIENT ping "$floor_pings" --seconds "$SECONDS_PER_FLOOD" "${floor_trace[@]}" >"$floor_log" 2>&1 &
    floor_pinger=$!
    e2e_track "$floor_pinger"
    peak=0
    # The flood ends by itself; a program that grows past 2 GB ends it early, so that a fault does not
    # take the machine's memory.
    while e2e_alive "$flooder"; do
        now=$(rss_kb)
        ((now > peak)) && peak=$now
        if ((now > 2 * 1024 * 1024)); then
            e2e_kill "$flooder"
            echo "the program passed 2 GB: flood ended early"
        fi
        sleep 0.1
    done
    wait "$flooder" || true
    wait "$pinger" || true
    wait "$floor_pinger" || true
    after_log=$E2E_TMP/after.log
    $BUSCLIENT ping "$pings" --seconds 1 >"$after_log" 2>&1 || true
    now=$(rss_kb)
    ((now > peak)) && peak=$now
    echo "== $name: $(cat "$E2E_TMP/flood.log"); RSS idle $((idle / 1024)) MB, peak $((peak / 1024)) MB, after $((now / 1024)) MB"
    sed 's/^/   idle:   /' "$idle_log"
    sed 's/^/   during: /' "$log"
    sed 's/^/   floor:  /' "$floor_log"
    sed 's/^/   after:  /' "$after_log"
    if [[ $flags == *--no-reply* ]]; then
        e2e_check "$name: no answer to a call that wants none" grep -q 'received 0 answers' "$E2E_TMP/flood.log"
    fi
    e2e_check "$name: every call of the other client answered during the flood" \
        bash -c "! grep -qE 'failed [1-9]|no answer' '$log'"
    e2e_check "$name: every call answered after the flood" bash -c "! grep -qE 'failed [1-9]|no answer' '$after_log'"
    e2e_check "$name: the program stays within 1.5 times its idle size" [ "$peak" -le $((idle * 3 / 2)) ]
    e2e_require "the program still runs" e2e_alive "$E2E_APP"
    e2e_check "$name: the main window is shown" e2e_window_viewable "Zentrel by Malvo"
    e2e_end 10 "$E2E_APP"
done
[ "$E2E_FAILED" -eq 0 ]
