#!/usr/bin/env bash
# Start-up of the program against the floor Qt sets: the time from exec to three tray items registered
# with a StatusNotifierItem watcher, the peak resident memory once they are, and the wake-ups of a
# program left alone with its window hidden and no cycle extreme.
#   startup.sh BUILD-DIR [RUNS] [IDLE-SECONDS]
set -euo pipefail
if [ -z "${BENCH_IN_BUS:-}" ]; then
    exec env BENCH_IN_BUS=1 dbus-run-session -- "$0" "$@"
fi
build=$(cd "$1" && pwd)
runs=${2:-15}
idle=${3:-60}
zentrel=$build/app/zentrel
floor=$build/bench/bench_floor_tray
watcher=$build/bench/bench_snwatcher
tmp=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$tmp"' EXIT

fifo=$tmp/fd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r number <"$fifo"
export DISPLAY=:$number LANG=C.UTF-8
unset LC_ALL
"$watcher" >"$tmp/watcher.log" &
pids+=($!)
until grep -q watching "$tmp/watcher.log"; do sleep 0.01; done

# Born today: every level is 50, nothing flashes, and the controller only waits for its timers.
mkdir -p "$tmp/work"
printf 'Bench;%s\r\n' "$(date +%d/%m/%y)" >"$tmp/work/zentrel.ini"

# Starts a program and prints its milliseconds to three registered items and its peak memory in kB.
measure() {
    local program=$1 before start pid end
    before=$(grep -c '^registered ' "$tmp/watcher.log" || true)
    start=$(date +%s%3N)
    (cd "$tmp/work" && exec "$program") >/dev/null 2>&1 &
    pid=$!
    until [ "$(grep -c '^registered ' "$tmp/watcher.log")" -ge $((before + 3)) ]; do sleep 0.002; done
    end=$(grep '^registered ' "$tmp/watcher.log" | tail -n 1 | awk '{print $3}')
    sleep 0.5
    echo "$((end - start)) $(awk '/VmHWM/ {print $2}' /proc/$pid/status)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

median() {
    sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

for ((i = 0; i < runs; ++i)); do
    measure "$floor" >>"$tmp/floor"
    measure "$zentrel" >>"$tmp/zentrel"
done
floor_ms=$(awk '{print $1}' "$tmp/floor" | median)
zentrel_ms=$(awk '{print $1}' "$tmp/zentrel" | median)
floor_kb=$(awk '{print $2}' "$tmp/floor" | median)
zentrel_kb=$(awk '{print $2}' "$tmp/zentrel" | median)
printf 'exec to three tray items: zentrel %5d ms, floor %5d ms, ratio %.2f (target <= 1.20)\n' \
    "$zentrel_ms" "$floor_ms" "$(echo "$zentrel_ms / $floor_ms" | bc -l)"
printf 'peak resident memory:     zentrel %5d kB, floor %5d kB, ratio %.2f (target <= 1.20)\n' \
    "$zentrel_kb" "$floor_kb" "$(echo "$zentrel_kb / $floor_kb" | bc -l)"

if command -v strace >/dev/null; then
    for name in floor zentrel; do
        program=$floor
        [ "$name" = zentrel ] && program=$zentrel
        (cd "$tmp/work" && exec "$program") >/dev/null 2>&1 &
        pid=$!
        sleep 3
        timeout -s INT "$idle" strace -f -c -e trace=poll,ppoll,epoll_wait,select -p "$pid" 2>"$tmp/strace.$name" || true
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        calls=$(awk '$NF ~ /^(poll|ppoll|epoll_wait|select)$/ {n += $4} END {print n + 0}' "$tmp/strace.$name")
        printf 'wake-ups in %d s idle: %-7s %6d\n' "$idle" "$name" "$calls"
    done
fi
