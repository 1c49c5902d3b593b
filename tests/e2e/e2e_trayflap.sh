#!/usr/bin/env bash
# The program closed from its tray menu while the status-notifier watcher keeps coming and going, as a
# panel that crashes and is restarted again and again, its host reading the items all the while: each
# watcher that comes gets the items, each that goes takes them, and the Close entry of an item's menu,
# clicked at any moment of that, ends the program with status 0 every time. Run for many cycles, each a
# start of the program and a close from the menu; a run that ends otherwise (a crash, a sanitizer's
# report, no end) fails the test with its log.
#   e2e_trayflap.sh ZENTREL SNWATCHER SESSIONS CYCLES [SECONDS]
# SESSIONS desktops side by side, each with its own display, bus and home, run CYCLES cycles each;
# SECONDS bounds each one's run (the cycles that fit are run; 0 or none: no bound beyond the cycles).
# With E2E_FLAP_KEEP=DIR the log of each failed cycle is also kept in DIR.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
SESSIONS=$3
CYCLES=$4
BOUND=${5:-0}
E2E_DATE=2026-12-20

# Several sessions: each is a run of this test of its own, and the test fails when one of them does.
if [ "$SESSIONS" -gt 1 ]; then
    sessions=()
    for session in $(seq "$SESSIONS"); do
        bash "$0" "$ZENTREL" "$SNWATCHER" 1 "$CYCLES" "$BOUND" >"$E2E_TMP/session-$session.log" 2>&1 &
        sessions+=($!)
        e2e_track "$!"
    done
    for session in $(seq "$SESSIONS"); do
        status=0
        wait "${sessions[$((session - 1))]}" || status=$?
        echo "--- session $session"
        cat "$E2E_TMP/session-$session.log"
        e2e_check "session $session ends with status 0" [ "$status" -eq 0 ]
    done
    [ "$E2E_FAILED" -eq 0 ]
    exit
fi

e2e_prepare_home
e2e_start_display
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/work/zentrel.ini"

# A number of milliseconds from FROM to TO, as seconds for sleep.
random_seconds() {
    local ms=$(($1 + RANDOM % ($2 - $1 + 1)))
    printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# The watcher comes up, stays 0.1 to 0.4 s, is ended and comes up again, until the stop file is there.
# Each watcher is waited for, so that its pid is never signalled once it has gone.
flap_stop=$E2E_TMP/flap.stop
flap() {
    local watcher
    while [ ! -e "$flap_stop" ]; do
        "$SNWATCHER" --read-every 5 >/dev/null 2>&1 &
        watcher=$!
        sleep "$(random_seconds 100 400)"
        kill "$watcher" 2>/dev/null || true
        wait "$watcher" 2>/dev/null || true
    done
}
flap &
flapper=$!
e2e_track "$flapper"
stop_flapping() {
    touch "$flap_stop"
    e2e_wait_gone 10 "$flapper" || e2e_kill "$flapper"
}

# The bus name of one of the program's items while it is shown.
shown_item() {
    local names
    names=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListNames 2>/dev/null) || return 1
    [[ $names =~ (org\.kde\.StatusNotifierItem-$E2E_APP-[0-9]+) ]] && echo "${BASH_REMATCH[1]}"
}
close_id=
closed=0
# Clicks Close in the menu of one of the program's items; false while none is shown, or when the item
# went while it was asked.
click_close() {
    local item layout
    item=$(shown_item) || return 1
    if [ -z "$close_id" ]; then
        layout=$(gdbus call --session --dest "$item" --object-path /MenuBar \
            --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []' 2>/dev/null) || return 1
        [[ $layout =~ \<\(([0-9]+),\ \{[^}]*\'label\':\ \<\'Close\'\> ]] || return 1
        close_id=${BASH_REMATCH[1]}
    fi
    gdbus call --session --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
        "$close_id" clicked '<0>' 'uint32 0' >/dev/null 2>&1 && closed=1
}
click_close_or_gone() {
    click_close || ! e2e_alive "$E2E_APP"
}

failed=0
cycles=0
started=$SECONDS
for cycle in $(seq "$CYCLES"); do
    if [ "$BOUND" -gt 0 ] && ((SECONDS - started >= BOUND)); then
        break
    fi
    : >"$E2E_TMP/zentrel.log"
    closed=0
    e2e_start_program
    sleep "$(random_seconds 300 1200)"
    outcome=
    if ! e2e_wait 15 click_close_or_gone; then
        outcome="no item could be closed from its menu within 15 s"
    elif ! e2e_alive "$E2E_APP" && [ "$closed" -eq 0 ]; then
        outcome="the program ended before Close"
    elif ! e2e_wait_gone 20 "$E2E_APP"; then
        outcome="the program still runs 20 s after Close"
        # Where each of its threads stands, for the log.
        if command -v gdb >/dev/null; then
            timeout 60 gdb -p "$E2E_APP" -batch -ex 'thread apply all bt' >>"$E2E_TMP/zentrel.log" 2>&1 || true
        fi
        e2e_kill "$E2E_APP" ABRT
        e2e_wait_gone 10 "$E2E_APP" || e2e_kill "$E2E_APP" KILL
    fi
    status=0
    wait "$E2E_APP" || status=$?
    if [ "$outcome" = "the program ended before Close" ]; then
        outcome="$outcome, with status $status"
    elif [ -z "$outcome" ] && [ "$status" -ne 0 ]; then
        outcome="the program ended with status $status"
    fi
    cycles=$cycle
    if [ -n "$outcome" ]; then
        failed=$((failed + 1))
        echo "cycle $cycle: $outcome"
        cat "$E2E_TMP/zentrel.log"
        if [ -n "${E2E_FLAP_KEEP:-}" ]; then
            mkdir -p "$E2E_FLAP_KEEP"
            cp "$E2E_TMP/zentrel.log" "$E2E_FLAP_KEEP/cycle-$cycle-$$.log"
        fi
    fi
done
stop_flapping
echo "$cycles cycles in $((SECONDS - started)) s, $failed failed"
e2e_check "each of the $cycles runs, closed from the menu while the watcher comes and goes, ends with status 0" \
    [ "$failed" -eq 0 ]
e2e_check "the cycles ran" [ "$cycles" -gt 0 ]
: >"$E2E_TMP/zentrel.log"
[ "$E2E_FAILED" -eq 0 ]
