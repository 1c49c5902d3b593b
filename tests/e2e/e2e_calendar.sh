#!/usr/bin/env bash
# The reading follows the calendar under a fake wall clock (the monotonic clock stays real): started at
# 23:59:30 in Berlin, the next day's tooltips and icons come within two seconds after midnight, and when
# the machine wakes up a day later (a stand-in for logind says so) they come within two seconds again.
# The delays are read from the bus monitors' times, the same real clock as the test's own, so that a
# loaded machine's slow steps do not count against the program. Prints the times it measured.
#   e2e_calendar.sh ZENTREL SNWATCHER SNIICON ICONMATCH SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
SNIICON=$3
ICONMATCH=$4
E2E_SHOTS=$5/calendar
export TZ=Europe/Berlin
# The day the fake clock starts on; the clock itself comes from E2E_CLOCK_FILE below.
E2E_DATE=2026-12-20

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"
/usr/bin/python3 "$(dirname "$0")/logind.py" >"$E2E_TMP/logind.log" 2>&1 &
LOGIND=$!
e2e_track "$LOGIND"
E2E_LOGS+=("$E2E_TMP/logind.log")
e2e_require "the stand-in for logind owns its name" e2e_wait 10 grep -qx owned "$E2E_TMP/logind.log"
# Born on 31 March 2026: no level flashes on 20, 21 or 22 December, and every one changes each day.
printf 'Anna;31/03/26\r\n' >"$E2E_TMP/work/zentrel.ini"

# The fake clock runs as the real one does, offset by a whole number of seconds, so that the real moment
# of the fake midnight is known exactly. The start comes half a minute before it: a sanitizer build on a
# loaded machine has taken over five seconds to show its first reading, and the checks below want the
# program settled five seconds before midnight.
E2E_CLOCK_FILE=$E2E_TMP/clock
midnight=$(date -d '2026-12-21 00:00:00' +%s)
offset=$((midnight - 30 - $(date +%s)))
printf '%+d\n' "$offset" >"$E2E_CLOCK_FILE"
real_midnight=$((midnight - offset))
dbus-monitor --session "type='signal',interface='org.kde.StatusNotifierItem'" >"$E2E_TMP/monitor.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/monitor.log")
# The moments the stand-in for logind announced the sleep and the wake-up, as the system bus carried them.
dbus-monitor --system "type='signal',interface='org.freedesktop.login1.Manager',member='PrepareForSleep'" \
    >"$E2E_TMP/sleep-monitor.log" 2>&1 &
e2e_track $!
E2E_LOGS+=("$E2E_TMP/sleep-monitor.log")
e2e_start_program
e2e_require "three items registered with the watcher" \
    e2e_wait 15 e2e_registered eq 3
mapfile -t items < <(e2e_item_names)

shows_levels_of() {
    e2e_tooltips_of_day "$1" 2026-03-31 Anna
}
# Whether the three items show the level pictures of that day.
shows_icons_of() {
    local item names=() name distance rest
    mapfile -t expected < <(E2E_DATE=$1 e2e_expected_icons 2026-03-31 | awk '{print $1}')
    for item in "${items[@]}"; do
        "$SNIICON" "$item" 32 "$E2E_TMP/icon.png" || return 1
        read -r name distance rest < <("$ICONMATCH" "$E2E_TMP/icon.png" "${expected[@]}" 1mainicon happy attenti)
        awk -v d="$distance" 'BEGIN { exit !(d < 1) }' || return 1
        names+=("$name")
    done
    [ "$(printf '%s\n' "${names[@]}" | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ]
}
now() {
    date +%s.%N
}
# The real times at which the items told their host of a new tooltip or picture after a moment, one a
# line, as the bus monitor saw the signals go by.
signals_after() {
    awk -v after="$2" -v member="member=$1" '
        $1 == "signal" && index($0, member) { split($2, t, "="); if (t[2] >= after) print t[2] }' \
        "$E2E_TMP/monitor.log"
}
# Waits until the check holds, at most until the real time given.
holds_by() {
    local until=$1
    shift
    until "$@"; do
        awk -v t="$(now)" -v u="$until" 'BEGIN { exit !(t < u) }' || return 1
        sleep 0.1
    done
}
# Seconds from a moment to the last of the three items' first signals of that kind after it.
delay_of() {
    local member=$1 from=$2 signals
    mapfile -t signals < <(signals_after "$member" "$from")
    [ "${#signals[@]}" -ge 3 ] || { echo never; return; }
    awk -v t="${signals[2]}" -v f="$from" 'BEGIN { printf "%.3f", t - f }'
}
within_two_seconds() {
    awk -v d="$1" 'BEGIN { exit !(d != "never" && d >= 0 && d < 2) }'
}
# The real time at which the system bus carried the announcement that the machine goes to sleep (true)
# or wakes up (false), or nothing before it has.
announced() {
    awk -v value="$1" '
        $1 == "signal" && index($0, "member=PrepareForSleep") { split($2, t, "="); time = t[2]; next }
        time != "" && $1 == "boolean" { if ($2 == value) print time; time = "" }' "$E2E_TMP/sleep-monitor.log"
}
# Seconds from the wake-up to the last of the three items' first signals of that kind since the clock
# was set a day on; less than none when the program followed the clock before the wake-up was announced.
delay_after_waking() {
    local member=$1 changed=$2 woke=$3 signals
    mapfile -t signals < <(signals_after "$member" "$changed")
    [ "${#signals[@]}" -ge 3 ] || { echo never; return; }
    awk -v t="${signals[2]}" -v w="$woke" 'BEGIN { printf "%.3f", t - w }'
}
within_two_seconds_of_waking() {
    awk -v d="$1" 'BEGIN { exit !(d != "never" && d < 2) }'
}

e2e_require "before midnight: the tooltips of 20 December" e2e_wait 5 shows_levels_of 2026-12-20
e2e_check "before midnight: the pictures of 20 December" shows_icons_of 2026-12-20
quiet_from=$(now)
e2e_check "still 20 December five seconds before midnight" \
    awk -v t="$quiet_from" -v m="$real_midnight" 'BEGIN { exit !(t < m - 5) }'

e2e_check "the tooltips of 21 December after midnight" holds_by $((real_midnight + 10)) shows_levels_of 2026-12-21
e2e_check "the pictures of 21 December after midnight" holds_by $((real_midnight + 10)) shows_icons_of 2026-12-21
tooltip_delay=$(delay_of NewToolTip "$real_midnight")
icon_delay=$(delay_of NewIcon "$real_midnight")
echo "midnight: the three new tooltips sent $tooltip_delay s after midnight, the pictures $icon_delay s after"
e2e_check "the next day's tooltips within 2 s after midnight" within_two_seconds "$tooltip_delay"
e2e_check "the next day's pictures within 2 s after midnight" within_two_seconds "$icon_delay"
# Within the day nothing is sent to the tray.
sent=$(awk -v from="$quiet_from" -v to="$real_midnight" '
    $1 == "signal" && /member=New(ToolTip|Icon)/ { split($2, t, "="); if (t[2] >= from && t[2] < to) n++ }
    END { print n + 0 }' "$E2E_TMP/monitor.log")
e2e_check "nothing sent to the tray in the seconds before midnight ($sent signals)" [ "$sent" -eq 0 ]

# A day asleep: the clock stands a day later on waking, which would otherwise wait for the hourly
# refresh; it is followed at once. The delay counts from the wake-up as the bus carried it, not from a
# moment of the test's own before it sends the signal: the stand-in may take a while to send it on a
# loaded machine, and a program that looked at the clock before it (anything that makes it check the
# day does) has followed the day sooner, not never.
sleep 1
kill -USR1 "$LOGIND"
e2e_require "the machine goes to sleep" e2e_wait 5 grep -qx sleeping "$E2E_TMP/logind.log"
e2e_require "the bus monitor saw it" e2e_wait 5 e2e_output_has -xE '[0-9]+\.[0-9]+' announced true
changed=$(now)
printf '%+d\n' $((offset + 86400)) >"$E2E_CLOCK_FILE"
kill -USR2 "$LOGIND"
e2e_require "the machine wakes up" e2e_wait 10 e2e_output_has -xE '[0-9]+\.[0-9]+' announced false
woke=$(e2e_first_line announced false)
e2e_check "the tooltips of 22 December after waking up" holds_by $((${woke%.*} + 10)) shows_levels_of 2026-12-22
e2e_check "the pictures of 22 December after waking up" holds_by $((${woke%.*} + 10)) shows_icons_of 2026-12-22
tooltip_delay=$(delay_after_waking NewToolTip "$changed" "$woke")
icon_delay=$(delay_after_waking NewIcon "$changed" "$woke")
echo "woke up a day later: the three new tooltips sent $tooltip_delay s after the wake-up, the pictures" \
    "$icon_delay s after it ($(awk -v w="$woke" -v c="$changed" 'BEGIN { printf "%.3f", w - c }') s after the" \
    "clock was set a day on)"
e2e_check "the tooltips within 2 s after waking up" within_two_seconds_of_waking "$tooltip_delay"
e2e_check "the pictures within 2 s after waking up" within_two_seconds_of_waking "$icon_delay"

[ "$E2E_FAILED" -eq 0 ]
