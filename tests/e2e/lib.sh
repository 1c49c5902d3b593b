#!/usr/bin/env bash
# Shared steps of the end-to-end tests: a virtual X display with a real XEmbed tray (trayer), the program
# started in a folder of its own under a fixed date, and helpers that wait for windows and take pictures.
set -euo pipefail

# A test that sets E2E_NEEDS_BUS runs again inside a private session bus of its own.
if [ -n "${E2E_NEEDS_BUS:-}" ] && [ -z "${E2E_IN_BUS:-}" ]; then
    exec env E2E_IN_BUS=1 dbus-run-session -- "$0" "$@"
fi

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
E2E_FAILED=0

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    E2E_FAILED=1
}

e2e_check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        e2e_fail "$what"
    fi
}

# A home and a working folder that no other test and no user file shares.
e2e_prepare_home() {
    export HOME=$E2E_TMP/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$E2E_TMP/work"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
    unset LC_ALL LC_TIME
}

e2e_start_display() {
    local fifo=$E2E_TMP/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local number
    read -r -t 20 number <"$fifo"
    export DISPLAY=:$number
}

e2e_start_tray() {
    trayer --edge bottom --align right --widthtype request --height 34 --SetDockType true \
        --transparent false --tint 0x404040 >"$E2E_TMP/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait 10 e2e_window_exists panel
}

e2e_window_exists() {
    xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""
}

# Runs a check again and again until it holds or the seconds are up.
e2e_wait() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    "$@"
}

# The program's icon windows docked in the tray panel, one id a line.
e2e_docked_icons() {
    xwininfo -root -tree 2>/dev/null | awk '
        /"panel": \("panel" "trayer"\)/ { inpanel = 1; depth = index($0, "0x"); next }
        inpanel && index($0, "0x") > 0 && index($0, "0x") <= depth { inpanel = 0 }
        inpanel && /"zentrel": \("zentrel" "zentrel"\)/ { print $1 }'
}

e2e_icons_docked() {
    [ "$(e2e_docked_icons | wc -l)" -eq "$1" ]
}

# Whether a top-level window of that name is mapped, optionally at a given place ("535,396").
e2e_window_viewable() {
    local name=$1 place=${2:-}
    local id
    for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
        if [ -z "$place" ]; then
            return 0
        fi
        local x y
        x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
        y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
        [ "$x,$y" = "$place" ] && return 0
    done
    return 1
}

e2e_screenshot() {
    mkdir -p "$E2E_SHOTS"
    import -window root "$E2E_SHOTS/$1.png"
    echo "screenshot: $E2E_SHOTS/$1.png"
}

# Starts the program in the working folder under the fixed date; its pid is in E2E_APP.
e2e_start_program() {
    (cd "$E2E_TMP/work" && exec env LANG=en_GB.UTF-8 ${E2E_ENV:-} FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$E2E_DATE 12:00:00" \
        "$ZENTREL" >"$E2E_TMP/zentrel.log" 2>&1) &
    E2E_APP=$!
    E2E_PIDS+=($E2E_APP)
}

# Today's expected icon names for a birth date, computed apart from the program.
e2e_expected_icons() {
    python3 - "$1" "$E2E_DATE" <<'PY'
import datetime, math, sys
birth = datetime.date.fromisoformat(sys.argv[1])
today = datetime.date.fromisoformat(sys.argv[2])
days = (today - birth).days
for prefix, period in (("emotio", 28), ("intel", 33), ("physiq", 23)):
    level = round(50 + 50 * math.sin(2 * math.pi * (days % period) / period))
    print(prefix + str(round(level / 10)), level)
PY
}

# Waits for the program to end by itself; true when it did, with status 0.
e2e_program_ended() {
    if ! e2e_wait "$1" bash -c "! kill -0 $E2E_APP 2>/dev/null"; then
        echo "the program is still running" >&2
        kill "$E2E_APP" 2>/dev/null || true
        return 1
    fi
    local status=0
    wait "$E2E_APP" || status=$?
    echo "the program ended with status $status"
    [ "$status" -eq 0 ]
}

# A StatusNotifierItem watcher of our own on the private session bus, standing in for a KDE-style panel;
# it logs each registered item as "registered NAME TIME".
e2e_start_watcher() {
    "$1" >"$E2E_TMP/watcher.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait 10 grep -q watching "$E2E_TMP/watcher.log"
}

e2e_registered_items() {
    grep -c '^registered ' "$E2E_TMP/watcher.log" || true
}
