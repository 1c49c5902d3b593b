#!/usr/bin/env bash
# Shared steps of the end-to-end tests: a virtual X display with a real XEmbed tray (trayer), a session
# bus and a stand-in system bus of the test's own, the program started in a folder of its own under a
# fixed date, and helpers that wait for windows and take pictures. Nothing here reads the caller's
# display, buses or home, every wait has a bound, and a failing test prints the program's log.
set -euo pipefail

# The caller's buses are never used: a panel on the developer's own session would take the items.
unset DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
unset DISPLAY WAYLAND_DISPLAY

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
E2E_FAILED=0
E2E_APP=
# Extra logs a test wants printed on failure, beside the program's own.
E2E_LOGS=()

# The status the test ends with is the one it was ending with, or the one given (a trap of a test's own
# that runs first passes it on).
e2e_cleanup() {
    local status=${1:-$?}
    if [ "$status" -ne 0 ] || [ "$E2E_FAILED" -ne 0 ]; then
        e2e_print_logs
        [ "$status" -ne 0 ] || status=1
    fi
    # With the processes their own children (KWin's XWayland, plasmashell's KIO workers, the services the
    # test's bus started), which may still write into the test's home while it is being removed.
    local child started
    while read -r child started; do
        E2E_PIDS+=("$child")
        E2E_STARTED[$child]=$started
    done < <(e2e_descendants "${E2E_PIDS[@]}")
    e2e_end 5 "${E2E_PIDS[@]}"
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap e2e_cleanup EXIT
# A step that fails outside any check still says where, before the logs.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR

e2e_print_logs() {
    local log
    for log in "$E2E_TMP/zentrel.log" "${E2E_LOGS[@]}"; do
        if [ -f "$log" ]; then
            echo "--- $(basename "$log")"
            cat "$log"
        fi
    done
}

# The processes the test started, each known by its pid and its start time: a pid that has ended is
# soon given to another process of the machine (other runs share it), which must never be signalled.
declare -A E2E_STARTED=()
e2e_track() {
    local pid
    for pid; do
        E2E_PIDS+=("$pid")
        E2E_STARTED[$pid]=$(e2e_start_time "$pid")
    done
}

# The start time of a process that has not been reaped, or nothing. A zombie still counts: its leader
# shows Z while its other threads are still ending and still hold its working folder.
e2e_start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo "${20}"
}

# Whether a process the test started still runs (the same process, not a later one with its pid).
e2e_alive() {
    local now
    now=$(e2e_start_time "$1")
    [ -n "$now" ] && [ "$now" = "${E2E_STARTED[$1]:-$now}" ]
}

# The processes that the ones given started, and theirs, that still run and are not tracked yet: one line
# each, "pid start-time".
e2e_descendants() {
    local -A children=() started=()
    local stat line pid fields child
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        pid=${line%% *}
        # shellcheck disable=SC2206
        fields=(${line##*) })
        children[${fields[1]}]+=" $pid"
        started[$pid]=${fields[19]}
    done
    local queue=("$@")
    while [ "${#queue[@]}" -gt 0 ]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        e2e_alive "$pid" || continue
        for child in ${children[$pid]:-}; do
            [ -n "${E2E_STARTED[$child]:-}" ] || echo "$child ${started[$child]}"
            queue+=("$child")
        done
    done
}

# Signals a process the test started (TERM unless another signal is named), if it is still that one.
e2e_kill() {
    if e2e_alive "$1"; then
        kill -"${2:-TERM}" "$1" 2>/dev/null || true
    fi
}

# Ends the processes the test started that run the program of that name (a tray, a watcher).
e2e_end_named() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] && e2e_alive "$pid" && e2e_end 10 "$pid"
    done
    return 0
}

# Ends processes the test started: all are asked first, then each that is still there after the seconds
# given is killed.
e2e_end() {
    local seconds=$1 pid
    shift
    for pid; do
        e2e_kill "$pid"
    done
    for pid; do
        e2e_wait_gone "$seconds" "$pid" || e2e_kill "$pid" KILL
    done
}

# True once the process is gone, within the seconds given.
e2e_wait_gone() {
    local seconds=$1 pid=$2
    local end=$((SECONDS + seconds))
    while e2e_alive "$pid"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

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

# A step the rest of the test cannot do without: on failure the test ends here, with its logs.
e2e_require() {
    local what=$1
    shift
    "$@" && { echo "ok: $what"; return 0; }
    e2e_fail "$what"
    exit 1
}

# A home and a working folder that no other test and no user file shares.
e2e_prepare_home() {
    export HOME=$E2E_TMP/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$E2E_TMP/work"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
    unset LC_ALL LC_TIME
    # Where a test names Qt's GTK platform theme (QT_QPA_PLATFORMTHEME=gtk3), GTK's own accessibility
    # bridge asks the bus for an accessibility bus that the private bus does not have, losing two strings
    # when it finds none (LeakSanitizer, in atk_bridge_adaptor_init). Qt's own accessibility is not
    # affected.
    export NO_AT_BRIDGE=1
    if [ -z "${E2E_NO_BUS:-}" ]; then
        e2e_start_buses
    fi
}

# A session bus and a stand-in for the system bus, both private to the test; a test that sets
# E2E_NO_BUS runs on purpose with no bus at all, as on a desktop that has none.
e2e_start_buses() {
    e2e_start_bus session DBUS_SESSION_BUS_ADDRESS
    e2e_start_bus system DBUS_SYSTEM_BUS_ADDRESS
}

# Starts a server that writes one line (its address, its display number) to descriptor 3 once it is
# ready, and puts that line into the variable named.
e2e_start_server() {
    local what=$1 variable=$2
    shift 2
    local fifo=$E2E_TMP/$what.ready log=$E2E_TMP/$what.log
    mkfifo "$fifo"
    "$@" 3>"$fifo" >"$log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$log")
    local line
    if ! read -r -t 20 line <"$fifo"; then
        echo "FAIL: $what did not start" >&2
        cat "$log" >&2
        exit 1
    fi
    printf -v "$variable" '%s' "$line"
}

# A bus with no service directories, so that nothing on the machine is started behind the test's back;
# a test starts each peer it needs itself. Its address goes into the variable named. A test may add
# <limit> lines (E2E_BUS_LIMITS), e.g. those of the desktop's own session bus. A test whose session runs
# as another user (a compositor that refuses to run as root) names the command that runs a process as
# that user in the array E2E_AS: the bus then belongs to that user, and the test's own calls still
# reach it.
e2e_start_bus() {
    local name=$1 variable=$2
    local config=$E2E_TMP/$name-bus.conf
    cat >"$config" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_TMP</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  ${E2E_BUS_LIMITS:-}
</busconfig>
CONF
    e2e_start_server "$name-bus" "$variable" ${E2E_AS[@]+"${E2E_AS[@]}"} dbus-daemon --config-file="$config" \
        --nofork --nopidfile --print-address=3
    export "${variable?}"
}

e2e_start_display() {
    local number
    # A test of a scaled desktop asks for a larger screen (E2E_SCREEN). Without -noreset the server resets
    # whenever its last client leaves and refuses the connections made meanwhile: a program started just
    # then cannot open its display.
    e2e_start_server xvfb number Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -noreset
    export DISPLAY=:$number
    e2e_require "the display $DISPLAY answers" e2e_wait 10 bash -c 'xwininfo -root >/dev/null 2>&1'
}

# A real window manager (openbox with its default configuration), which draws frames with minimise,
# maximise and close buttons and decides which window is active.
e2e_start_openbox() {
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/openbox.log")
    e2e_require "openbox manages the display" e2e_wait 10 e2e_window_manager_up
}

# Whether a window manager has said that it manages the display.
e2e_window_manager_up() {
    e2e_output_has -F "window id" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null
}

e2e_start_tray() {
    trayer --edge bottom --align right --widthtype request --height 34 --SetDockType true \
        --transparent false --tint 0x404040 >"$E2E_TMP/trayer.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/trayer.log")
    e2e_require "trayer is up" e2e_wait 10 e2e_window_exists panel
}

# The accessibility bus of the session, as a desktop starts it for its screen reader. It keeps whether
# accessibility is on in the desktop's settings, here in its own memory, so that a screen reader that
# switches accessibility on is heard by the programs already running.
e2e_start_accessibility_bus() {
    GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/atspi.log")
    e2e_require "the accessibility bus is up" e2e_wait 10 \
        bash -c 'gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null 2>&1'
}

# What a screen reader finds of the program: see atspitree.py.
E2E_ATSPITREE="/usr/bin/python3 $(dirname "${BASH_SOURCE[0]}")/atspitree.py"

# A desktop as a screen reader's user has it: openbox, a tray and the accessibility bus.
e2e_start_accessible_desktop() {
    e2e_start_display
    e2e_start_openbox
    e2e_start_tray
    e2e_start_accessibility_bus
}

e2e_window_exists() {
    e2e_output_has -F "\"$1\"" xwininfo -root -tree 2>/dev/null
}

# The pipelines of the tests read every line their writer gives: a reader that stops early (grep -q,
# head) ends the writer by SIGPIPE, and under pipefail a line that was found would count as missing.
# These two take the whole output first.
#
# Whether a command succeeds and its output has a line that grep finds with the option given (-F, -x,
# -E, -G): e2e_output_has -F "window id" xprop -root _NET_SUPPORTING_WM_CHECK
e2e_output_has() {
    local option=$1 pattern=$2 output
    shift 2
    output=$("$@") || return 1
    grep -q "$option" -e "$pattern" <<<"$output"
}

# The first line of a command's output (nothing when it has none), and the command's status.
e2e_first_line() {
    local output
    output=$("$@") || return
    printf '%s\n' "${output%%$'\n'*}"
}

# Runs a check again and again until it holds or the seconds are up.
#
# openbox 3.6 may leave an event it has already read (a MapRequest, seen with xtrace) unhandled until
# the next event reaches it: it then sleeps with a window waiting to be mapped, which a user's next
# pointer move would end but nothing ends on an idle Xvfb (measured with twelve first runs side by side:
# up to 10 in 36 stayed unmapped for 30 s; all 5 tried were mapped at once after a root property
# change). A check that has not held within its first second therefore changes a property of the root
# window at each try, which wakes the window manager and changes nothing else; a window that was never
# asked for still never appears.
e2e_wait() {
    local seconds=$1
    shift
    local start=$SECONDS end=$((SECONDS + seconds))
    while ((SECONDS < end)); do
        if "$@"; then
            return 0
        fi
        if ((SECONDS - start >= 1)); then
            e2e_wake_window_manager
        fi
        sleep 0.1
    done
    "$@"
}

e2e_wake_window_manager() {
    [ -n "${DISPLAY:-}" ] || return 0
    xprop -root -f _ZENTREL_TEST_WAKE 32c -set _ZENTREL_TEST_WAKE "$SECONDS" >/dev/null 2>&1 || true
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

# Clicks the last docked icon with that button; false when there is none or it has just gone (a tray
# that has only now come up may dock the icons again).
e2e_click_icon() {
    local icon
    icon=$(e2e_docked_icons | tail -n 1)
    [ -n "$icon" ] && xdotool mousemove --window "$icon" 11 17 click "$1" 2>/dev/null
}

# The place of a window's client area on the screen, "X,Y".
e2e_place_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'
}

# Whether a window reopens where it was after rounds of hiding and showing, each done by the command given
# with the window's id: e2e_same_place_after ROUNDS WINDOW "X,Y" COMMAND...
e2e_same_place_after() {
    local rounds=$1 window=$2 place=$3 round
    shift 3
    for round in $(seq "$rounds"); do
        "$@" "$window" || { echo "round $round: the window was not hidden and shown again"; return 1; }
        [ "$(e2e_place_of "$window")" = "$place" ] || {
            echo "round $round: the window at $(e2e_place_of "$window"), not $place"
            return 1
        }
    done
}

# Hides the main window with its button and shows it again with the command given, while the window
# manager (its pid) stands still from the hiding until after the showing, so that it hears of both only
# then, as a busy one does; shown again, the window must be the active one. The button is pressed while
# the window manager still runs: those that take a first click for themselves let it through only then.
#
# The user presses it on a window that has been in front for a moment. mutter 48 takes each press on a
# window first and passes it on to the window whose picture on its compositor's stage lies under the
# pointer. Just after it has taken the window back from standing still, it maps the window and makes it
# the active one before that picture is there: a press within those milliseconds finds no window and is
# dropped, release and all (mutter's log says "Syncing events" instead of "Replaying events", and the
# program hears of neither).
#   e2e_hide_and_show_unheard WINDOW-MANAGER-PID SHOW-COMMAND WINDOW
e2e_hide_and_show_unheard() {
    local manager=$1 show=$2 window=$3 shown=0
    e2e_wait 5 e2e_window_active "$window" || {
        echo "the window is not the active one before the hiding"
        return 1
    }
    sleep 0.5
    xdotool mousemove --window "$window" 173 264 mousedown 1
    sleep 0.2
    e2e_kill "$manager" STOP
    xdotool mouseup 1
    e2e_wait 5 e2e_window_hidden "Zentrel by Malvo" && "$show" &&
        sleep 0.3 && shown=1
    e2e_kill "$manager" CONT
    [ "$shown" -eq 1 ] && e2e_wait 5 e2e_window_viewable "Zentrel by Malvo" &&
        e2e_wait 5 e2e_window_active "$window"
}

# Whether the window manager names that window the active one.
e2e_window_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# The mapped top-level windows of that name, the program's and other clients' own. mutter from release
# 44 on (Debian 13) draws the frames in a client of its own, mutter-x11-frames, whose frame windows bear
# the title of the window they hold and come first in a search; mutter 43 (Debian 12) has no such client.
# A frame stays mapped while mutter itself stands still, after the window it held was unmapped.
e2e_windows_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        case $(xprop -id "$id" WM_CLASS 2>/dev/null) in
        *'"mutter-x11-frames"'*) ;;
        *) echo "$id" ;;
        esac
    done
}

# Whether a top-level window of that name is mapped, optionally at a given place ("535,396").
e2e_window_viewable() {
    local name=$1 place=${2:-}
    local id
    for id in $(e2e_windows_named "$name"); do
        if [ -z "$place" ] || [ "$(e2e_place_of "$id")" = "$place" ]; then
            return 0
        fi
    done
    return 1
}

e2e_window_hidden() {
    ! e2e_window_viewable "$1"
}

# The id of the first mapped top-level window of that name; fails when there is none, so that no picture
# is ever taken of an empty id (import would then wait for a mouse click).
e2e_window_id() {
    local id
    id=$(e2e_first_line e2e_windows_named "$1" || true)
    if [ -z "$id" ]; then
        echo "FAIL: no window named \"$1\" is shown" >&2
        return 1
    fi
    echo "$id"
}

# How many pixels two pictures differ in, as a whole number; fails when they cannot be compared (a
# missing file, another size). ImageMagick 6 prints the count alone; ImageMagick 7 (Debian testing) adds
# the share in brackets and may give the count with a fraction.
e2e_pixels_apart() {
    local out status=0
    out=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
    [ "$status" -le 1 ] && [[ $out =~ ^([0-9]+)(\.[0-9]+)?([eE][+]?[0-9]+)?( |$) ]] || {
        echo "the pictures $1 and $2 cannot be compared: $out" >&2
        return 1
    }
    awk -v n="${out%% *}" 'BEGIN { printf "%d\n", n + 0.5 }'
}

# A picture of one window (or "root"); bounded, and refusing an empty id.
e2e_import() {
    local id=$1
    shift
    [ -n "$id" ] || { echo "no window to take a picture of" >&2; return 1; }
    timeout 10 import -window "$id" "$@"
}

e2e_screenshot() {
    mkdir -p "$E2E_SHOTS"
    e2e_import root "$E2E_SHOTS/$1.png" || echo "no screenshot $1" >&2
    echo "screenshot: $E2E_SHOTS/$1.png"
}

E2E_FAKETIME_LIB=$(grep -m 1 '/libfaketime\.so\.1$' <<<"$(dpkg -L libfaketime 2>/dev/null)" || true)

# Starts the program in the working folder under the fixed date and time (E2E_TIME, noon unless set);
# its pid is in E2E_APP. The fake clock is preloaded into the program itself rather than through the
# faketime wrapper, which would stand between the test and the program's own pid. A test may put a
# command before the program (the array E2E_WRAP) that ends by executing it in its own process.
e2e_start_program() {
    [ -n "$E2E_FAKETIME_LIB" ] || { echo "FAIL: libfaketime is not installed" >&2; exit 1; }
    local asan=${ASAN_OPTIONS:-}
    # With no bus, libdbus loses a buffer that tests/lsan.supp names by its libdbus frame; the fast
    # unwinder stops inside libdbus (built without frame pointers) before that frame. The slow one is
    # too slow for every run, so only these runs take it, and those that ask for it (E2E_FULL_STACKS:
    # on Wayland, the graphics library's loss is named by a frame below one of its own).
    if { [ -n "${E2E_NO_BUS:-}" ] || [ -n "${E2E_FULL_STACKS:-}" ]; } && [ -n "$asan" ]; then
        asan=$asan:fast_unwind_on_malloc=0
    fi
    # A test that sets the clock while the program runs names a file with the fake clock's offset from
    # the real one ("+86400"), read again at every look at the clock; FAKETIME would take precedence.
    local clock=(FAKETIME="@$E2E_DATE ${E2E_TIME:-12:00:00}")
    if [ -n "${E2E_CLOCK_FILE:-}" ]; then
        clock=(FAKETIME_TIMESTAMP_FILE="$E2E_CLOCK_FILE" FAKETIME_NO_CACHE=1)
    fi
    (cd "$E2E_TMP/work" && exec env LANG=en_GB.UTF-8 ${E2E_ENV:-} LD_PRELOAD="$E2E_FAKETIME_LIB" \
        ${asan:+ASAN_OPTIONS=$asan} "${clock[@]}" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ${E2E_WRAP[@]+"${E2E_WRAP[@]}"} "$ZENTREL" >>"$E2E_TMP/zentrel.log" 2>&1) &
    E2E_APP=$!
    e2e_track "$E2E_APP"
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

# The bus names of the items registered with the watcher, one a line.
e2e_item_names() {
    grep '^registered ' "$E2E_TMP/watcher.log" | awk '{print $2}'
}

# A property of a status-notifier item, as its host reads it: e2e_item_property ITEM ToolTip
e2e_item_property() {
    gdbus call --session --dest "$1" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$2"
}

# Whether the items' tooltips give the user the levels of a day for a birth date (both YYYY-MM-DD).
#   e2e_tooltips_of_day DAY BIRTH-DATE FIRST-NAME
e2e_tooltips_of_day() {
    local shown item expected
    shown=$(for item in $(e2e_item_names); do e2e_item_property "$item" ToolTip; done)
    mapfile -t expected < <(E2E_DATE=$1 e2e_expected_icons "$2")
    grep -qF "Dear $3, you have ${expected[0]#* } % of your emotional power" <<<"$shown" &&
        grep -qF "Hello $3, you have ${expected[1]#* } % of your intellectual power" <<<"$shown" &&
        grep -qF "Well $3, you have ${expected[2]#* } % of your physical power" <<<"$shown"
}

# Waits for the program to end by itself; true when it did, with status 0.
# The minor version of the Qt 6 that the running program (E2E_APP) has loaded.
e2e_program_qt_minor() {
    grep -oE 'libQt6Gui\.so\.6\.[0-9]+' "/proc/$E2E_APP/maps" | sed -n '1s/^.*\.//p'
}

e2e_program_ended() {
    if ! e2e_wait_gone "$1" "$E2E_APP"; then
        echo "the program is still running" >&2
        e2e_kill "$E2E_APP"
        return 1
    fi
    local status=0
    wait "$E2E_APP" || status=$?
    echo "the program ended with status $status"
    [ "$status" -eq 0 ]
}

# A StatusNotifierItem watcher of our own on the private session bus, standing in for a KDE-style panel;
# it logs each registered item as "registered NAME TIME". Options after the program's path make it
# misbehave as some hosts do (see snwatcher.cpp). Each watcher started begins a new log.
e2e_start_watcher() {
    "$@" >"$E2E_TMP/watcher.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/watcher.log")
    e2e_require "the status-notifier watcher is up" e2e_wait 10 grep -q watching "$E2E_TMP/watcher.log"
}

e2e_registered_items() {
    grep -c '^registered ' "$E2E_TMP/watcher.log" || true
}

# Whether the number of registrations compares so with a number: e2e_registered eq 3, ge 6, ...
e2e_registered() {
    [ "$(e2e_registered_items)" "-$1" "$2" ]
}

# The pid of the process that owns a name on the session bus.
e2e_bus_name_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" | tr -dc 0-9
}
