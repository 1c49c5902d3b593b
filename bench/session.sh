#!/usr/bin/env bash
# What the user waits for on a desktop, for the program and for the floor program, in interleaved runs
# on an X server, a session bus and a home of their own: the start-up to the final tray (a
# StatusNotifierItem watcher that reads the items itself, a host in another process that reads them, a
# watcher whose host never reads, then an XEmbed tray), the memory, the first open of the main window, "Show
# Me" and "Next Mounth" to the final pixels, the memory and start-up CPU on a desktop whose name makes Qt
# pick its GTK theme, and the wake-ups of a program left alone. Prints one table row per figure:
# | figure | program | floor | ratio | target |
#   session.sh BUILD-DIR [RUNS] [IDLE-SECONDS]
set -euo pipefail
if [ -z "${BENCH_IN_BUS:-}" ]; then
    tmp=$(mktemp -d)
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
    export XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/runtime BENCH_TMP=$tmp
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    status=0
    # The bus daemon's note that it may not raise its file limit is no figure.
    env BENCH_IN_BUS=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
    rm -rf "$tmp"
    exit "$status"
fi
build=$(cd "$1" && pwd)
runs=${2:-11}
idle=${3:-30}
zentrel=$build/app/zentrel
floor=$build/bench/bench_floor
probe=$build/bench/bench_xprobe
tmp=$BENCH_TMP
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT
# No desktop is named unless a figure names one; Qt also reads the older variables for the desktop.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY SESSION_MANAGER LC_ALL LC_TIME
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
export LANG=en_GB.UTF-8

fifo=$tmp/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 number <"$fifo"
export DISPLAY=:$number

# Font folders newer than the font cache would make every process scan them on its first font lookup;
# a lookup now brings the cache up to date where it may be written.
fc-list >/dev/null 2>&1 || true

# Born today, every level is 50 and nothing flashes; born a week ago, all three are at 97 % or more.
mkdir -p "$tmp/today" "$tmp/flash"
printf 'Bench;%s\r\n' "$(date +%d/%m/%y)" >"$tmp/today/zentrel.ini"
printf 'Bench;%s\r\n' "$(date -d '7 days ago' +%d/%m/%y)" >"$tmp/flash/zentrel.ini"

# Places on the 1024 x 768 screen: the main window opens centred, the chart at 4, 14; the pointer waits
# where no window is.
main_rect=338,243,349,283
chart_rect=4,14,630,430
tray_rect=0,734,1024,34
details_tab=429,253
show_me=513,461
next_month=503,426
hide_button=513,509
park=1000,5

# With BENCH_SHOTS set to a folder, the screen is kept there after each step of the first run.
shot() {
    if [ -n "${BENCH_SHOTS:-}" ] && [ "$run" -eq 0 ]; then
        mkdir -p "$BENCH_SHOTS"
        import -window root "$BENCH_SHOTS/$1.png"
    fi
}

# Waits up to five seconds for a process of ours to end after it is told to.
stop() {
    kill "$1" 2>/dev/null || true
    local i
    for ((i = 0; i < 500; ++i)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.01
    done
    kill -9 "$1" 2>/dev/null || true
}

# Starts a program in a folder through the probe; prints "pid N start MICROSECONDS ...".
launch() {
    local folder=$1
    shift
    (cd "$folder" && "$probe" "$@")
}

field() {
    awk -v name="$1" '{for (i = 1; i < NF; ++i) if ($i == name) print $(i + 1)}'
}

status_kb() {
    awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'
}

# Context switches of each thread: "TID COUNT" lines.
thread_switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/ctxt_switches/ {n += $2} END {print tid, n + 0}' "$task/status" 2>/dev/null || true
    done
}

# The switches between two samples of thread_switches. A thread that ended in between (an idle pool
# thread expires) adds nothing, a new one all of its own.
switches_between() {
    awk 'NR == FNR {before[$1] = $2; next} {n += $2 - ($1 in before ? before[$1] : 0)} END {print n + 0}' "$1" "$2"
}

median() {
    sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

# The centre of the first docked icon of a program, as X,Y.
icon_place() {
    local id place
    for id in $(xdotool search --classname "$1" 2>/dev/null); do
        place=$(xwininfo -id "$id" 2>/dev/null | awk '
            /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
            /Width:/ {w = $2} /Height:/ {h = $2} /Map State:/ {m = $3}
            END {if (m == "IsViewable" && y >= 700) printf "%d,%d\n", x + w / 2, y + h / 2}')
        if [ -n "$place" ]; then
            echo "$place"
            return
        fi
    done
}

# Sleeps until the seconds given after a start time in microseconds.
sleep_after_start() {
    sleep "$(awk -v s="$1" -v w="$2" -v now="$(date +%s%6N)" 'BEGIN {w -= (now - s) / 1e6; print (w > 0 ? w : 0)}')"
}

# | figure | program | floor | ratio | target |, from two files of figures, one a run: the program's and
# the floor's (row FIGURE UNIT DIGITS TARGET SUFFIX), or any two (row_of FIGURE UNIT DIGITS TARGET FILE FILE).
row() {
    row_of "$1" "$2" "$3" "$4" "zentrel.$5" "floor.$5"
}
row_of() {
    local figure=$1 unit=$2 digits=$3 target=$4 a b
    a=$(median <"$tmp/$5")
    b=$(median <"$tmp/$6")
    awk -v f="$figure" -v a="$a" -v b="$b" -v u="$unit" -v d="$digits" -v t="$target" 'BEGIN {
        fmt = "| %s | %." d "f %s | %." d "f %s | %s | %s |\n"
        printf fmt, f, a, u, b, u, (b > 0 ? sprintf("%.2f", a / b) : "-"), t }'
}

# Starts a program, ends it after the seconds given and keeps in run.log the lines that the log named got
# meanwhile; its start time in microseconds goes into the variable start.
logged_run() {
    local program=$1 seconds=$2 log=$3 before out pid
    before=$(wc -l <"$log")
    out=$(launch "$tmp/today" --exec "$program")
    pid=$(field pid <<<"$out")
    pids+=($pid)
    start=$(field start <<<"$out")
    sleep "$seconds"
    tail -n +"$((before + 1))" "$log" >"$tmp/run.log"
    stop "$pid"
}

# --- start-up with a StatusNotifierItem watcher: to the last signal that changes what the tray shows
"$build/bench/bench_snwatcher" >"$tmp/watcher.log" 2>&1 &
watcher=$!
pids+=($watcher)
"$build/bench/bench_snisignals" >"$tmp/signals.log" 2>&1 &
signals=$!
pids+=($signals)
for ((i = 0; i < 500; ++i)); do
    grep -q watching "$tmp/watcher.log" 2>/dev/null && grep -q listening "$tmp/signals.log" 2>/dev/null && break
    sleep 0.01
done

sni_run() {
    local name=$1 program=$2 start
    logged_run "$program" 1.5 "$tmp/signals.log"
    awk -v s="$start" '
        $1 == "StatusNotifierItemRegistered" {r++}
        $1 == "NewIcon" || $1 == "NewToolTip" {n++}
        {last = $3}
        END {printf "%.1f %d %d\n", (last - s) / 1000, n, r}' "$tmp/run.log" >>"$tmp/$name.sni"
}
for ((run = 0; run < runs; ++run)); do
    sni_run floor "$floor"
    sni_run zentrel "$zentrel"
done
stop "$signals"
stop "$watcher"
for name in zentrel floor; do
    awk '{print $1}' "$tmp/$name.sni" >"$tmp/$name.snims"
    awk '{print $2}' "$tmp/$name.sni" >"$tmp/$name.snisignals"
    if awk '$3 != 3 {bad = 1} END {exit !bad}' "$tmp/$name.sni"; then
        echo "warning: $name did not register three items in every run" >&2
    fi
done
signals_zentrel=$(median <"$tmp/zentrel.snisignals")
signals_floor=$(median <"$tmp/floor.snisignals")
row "exec &rarr; final tray icons and tooltips (SNI: last NewIcon/NewToolTip; $signals_zentrel signals against $signals_floor)" \
    ms 1 "&le; 1.10" snims

# --- the same with a host in another process that reads each item at once, as a panel's host does: to
# its last answer, after which it shows the final icons and tooltips
"$build/bench/bench_snwatcher" --no-read 1 >"$tmp/watcher.log" 2>&1 &
watcher=$!
pids+=($watcher)
python3 "$(dirname "$0")/../tests/e2e/busclient.py" host >"$tmp/host.log" 2>&1 &
host=$!
pids+=($host)
for ((i = 0; i < 500; ++i)); do
    grep -q watching "$tmp/watcher.log" 2>/dev/null && grep -q hosting "$tmp/host.log" 2>/dev/null && break
    sleep 0.01
done
host_run() {
    local name=$1 program=$2 start
    logged_run "$program" 1.5 "$tmp/host.log"
    awk -v s="$start" '
        $1 == "read" {last = $3; if (!($2 in seen)) {seen[$2] = 1; items++}}
        END {printf "%.1f %d\n", (last - s) / 1000, items}' "$tmp/run.log" >>"$tmp/$name.host"
}
for ((run = 0; run < runs; ++run)); do
    host_run floor "$floor"
    host_run zentrel "$zentrel"
done
stop "$host"
stop "$watcher"
for name in zentrel floor; do
    awk '{print $1}' "$tmp/$name.host" >"$tmp/$name.hostms"
    if awk '$2 < 3 {bad = 1} END {exit !bad}' "$tmp/$name.host"; then
        echo "warning: the host did not read three items of $name in every run" >&2
    fi
done
row "exec &rarr; final tray state, a host in another process reading each item at once (SNI: its last answer)" \
    ms 1 "&le; 1.10" hostms

# --- a watcher whose host never reads: to the last registration the watcher takes
"$build/bench/bench_snwatcher" --no-read 1 >"$tmp/watcher.log" 2>&1 &
watcher=$!
pids+=($watcher)
for ((i = 0; i < 500; ++i)); do
    grep -q watching "$tmp/watcher.log" 2>/dev/null && break
    sleep 0.01
done
unread_run() {
    local name=$1 program=$2 start
    # Long enough for items that each wait two seconds for a read that never comes.
    logged_run "$program" 5 "$tmp/watcher.log"
    awk -v s="$start" '
        $1 == "registered" {last = $3; n++}
        END {printf "%.1f %d\n", last - s / 1000, n}' "$tmp/run.log" >>"$tmp/$name.unread"
}
for ((run = 0; run < runs; ++run)); do
    unread_run floor "$floor"
    unread_run zentrel "$zentrel"
done
stop "$watcher"
for name in zentrel floor; do
    awk '{print $1}' "$tmp/$name.unread" >"$tmp/$name.unreadms"
    if awk '$2 != 3 {bad = 1} END {exit !bad}' "$tmp/$name.unread"; then
        echo "warning: $name did not register three items in every run" >&2
    fi
done
row "exec &rarr; last registration, a watcher whose host never reads (SNI)" ms 1 "&le; 1.10" unreadms

# --- an XEmbed tray: start-up, memory, first open, Show Me and Next Mounth
trayer --edge bottom --align right --widthtype request --height 34 --SetDockType true \
    --transparent false --tint 0x404040 >/dev/null 2>&1 &
trayer=$!
pids+=($trayer)
for ((i = 0; i < 500; ++i)); do
    [[ $(xwininfo -root -tree 2>/dev/null) == *'"panel"'* ]] && break
    sleep 0.01
done
sleep 0.5

xembed_run() {
    local name=$1 program=$2 out pid start icon
    out=$(launch "$tmp/today" --exec "$program" --rect "$tray_rect" --settle 500)
    pid=$(field pid <<<"$out")
    pids+=($pid)
    start=$(field start <<<"$out")
    field final <<<"$out" >>"$tmp/$name.start"
    # The peak memory three seconds after exec.
    sleep_after_start "$start" 3
    status_kb "$pid" VmHWM | awk '{print $1 / 1024}' >>"$tmp/$name.rss"

    icon=$(icon_place "$(basename "$program")")
    local cpu
    cpu=$(cpu_ns "$pid")
    out=$("$probe" --click "$icon" --at press --park "$park" --rect "$main_rect")
    echo "$(($(cpu_ns "$pid") - cpu))" | awk '{print $1 / 1e6}' >>"$tmp/$name.opencpu"
    field first <<<"$out" >>"$tmp/$name.mapped"
    shot "$name-open"
    field final <<<"$out" >>"$tmp/$name.open"
    sleep 0.3
    status_kb "$pid" VmRSS | awk '{print $1 / 1024}' >>"$tmp/$name.rssopen"

    xdotool mousemove ${details_tab/,/ } click 1 mousemove ${park/,/ }
    sleep 0.3
    shot "$name-details"
    cpu=$(cpu_ns "$pid")
    out=$("$probe" --click "$show_me" --park "$park" --rect "$chart_rect")
    echo "$(($(cpu_ns "$pid") - cpu))" | awk '{print $1 / 1e6}' >>"$tmp/$name.showmecpu"
    field final <<<"$out" >>"$tmp/$name.showme"
    shot "$name-showme"
    local step
    for step in 1 2 3; do
        cpu=$(cpu_ns "$pid")
        out=$("$probe" --click "$next_month" --park "$park" --rect "$chart_rect")
        field final <<<"$out" >>"$tmp/$name.next"
        shot "$name-next$step"
        echo "$(($(cpu_ns "$pid") - cpu))" | awk '{print $1 / 1e6}' >>"$tmp/$name.nextcpu"
    done
    stop "$pid"
    # The next start is timed on a tray that has settled after these icons left it.
    "$probe" --rect "$tray_rect" --still 1 --settle 300 >/dev/null
}
for ((run = 0; run < runs; ++run)); do
    xembed_run floor "$floor"
    xembed_run zentrel "$zentrel"
done
row "exec &rarr; docked icons visually final (XEmbed)" ms 1 "&le; 1.05" start
row "peak RSS 3 s after exec" MB 1 "&le; 1.10" rss
row "first tray click &rarr; main window's first pixels" ms 1 "&mdash;" mapped
row "first tray click &rarr; main window's final pixels" ms 1 "&le; 1.5" open
row "first tray click: CPU of the program to the final pixels" ms 1 "&mdash;" opencpu
row "RSS with the main window open" MB 1 "&le; 1.15" rssopen
row "Show Me &rarr; chart final on screen (X11)" ms 1 "&le; 1.3" showme
row "Show Me: CPU of the program" ms 1 "&mdash;" showmecpu
row "Next Mounth &rarr; chart final on screen (X11)" ms 1 "&le; 1.3" next
row "Next Mounth: CPU per step" ms 2 "&le; 1.3" nextcpu

# --- a desktop named GNOME, on which Qt would pick its GTK theme: the peak memory three seconds after
# exec and the CPU time of all threads up to then, for the program there, the program on a session that
# names no desktop, and the floor there. GTK's accessibility bridge stays off, so that no accessibility
# bus is started behind the later figures' back.
desktop_run() {
    local name=$1 desktop=$2 program=$3 out pid start
    out=$(XDG_CURRENT_DESKTOP=$desktop NO_AT_BRIDGE=1 launch "$tmp/today" --exec "$program")
    pid=$(field pid <<<"$out")
    pids+=($pid)
    start=$(field start <<<"$out")
    sleep_after_start "$start" 3
    status_kb "$pid" VmHWM | awk '{print $1 / 1024}' >>"$tmp/$name.rss"
    cpu_ns "$pid" | awk '{print $1 / 1e6}' >>"$tmp/$name.cpu"
    if grep -q /platformthemes/ "/proc/$pid/maps"; then
        echo "$name $desktop" >>"$tmp/themed"
    fi
    stop "$pid"
    "$probe" --rect "$tray_rect" --still 1 --settle 300 >/dev/null
}
for ((run = 0; run < runs; ++run)); do
    desktop_run floor.gnome GNOME "$floor"
    desktop_run zentrel.gnome GNOME "$zentrel"
    desktop_run zentrel.plain "" "$zentrel"
done
if ! grep -q '^floor.gnome ' "$tmp/themed" 2>/dev/null; then
    echo "warning: the floor loaded no platform theme under GNOME (is qt6-gtk-platformtheme installed?)" >&2
fi
if grep -q '^zentrel' "$tmp/themed" 2>/dev/null; then
    echo "warning: Zentrel loaded a platform theme plugin in $(grep -c '^zentrel' "$tmp/themed") runs" >&2
fi
row_of "peak RSS 3 s after exec, desktop named GNOME, against Zentrel with no desktop named (floor column)" \
    MB 1 "&le; 1.10" zentrel.gnome.rss zentrel.plain.rss
row_of "CPU of the first 3 s after exec, desktop named GNOME, against Zentrel with no desktop named (floor column)" \
    ms 1 "&le; 1.10" zentrel.gnome.cpu zentrel.plain.cpu
row_of "peak RSS 3 s after exec, desktop named GNOME" MB 1 "&lt; 0.7" zentrel.gnome.rss floor.gnome.rss
row_of "CPU of the first 3 s after exec, desktop named GNOME" ms 1 "&lt; 0.7" zentrel.gnome.cpu floor.gnome.cpu

# --- wake-ups of programs left alone with their windows hidden: idle and flashing with the tray, then
# without any notification area
count_wakeups() {
    thread_switches "$1" >"$tmp/switches.before"
    sleep "$idle"
    thread_switches "$1" >"$tmp/switches.after"
    switches_between "$tmp/switches.before" "$tmp/switches.after"
}
wake_row() {
    local figure=$1 a=$2 b=$3 target=$4
    awk -v f="$figure" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
        printf "| %s | %d | %d | %s | %s |\n", f, a, b, (b > 0 ? sprintf("%.2f", a / b) : "&mdash;"), t }'
}
# The program and the floor side by side; one folder at a time, as a second start of the program only
# hands over to the first.
with_tray() {
    local folder=$1 zentrel_pid floor_pid
    zentrel_pid=$(launch "$tmp/$folder" --exec "$zentrel" | field pid)
    floor_pid=$(launch "$tmp/$folder" --exec "$floor" | field pid)
    pids+=("$zentrel_pid" "$floor_pid")
    sleep 3
    thread_switches "$zentrel_pid" >"$tmp/switches.zentrel"
    thread_switches "$floor_pid" >"$tmp/switches.floor"
    sleep "$idle"
    thread_switches "$zentrel_pid" >"$tmp/switches.after"
    switches_between "$tmp/switches.zentrel" "$tmp/switches.after" >"$tmp/wake.zentrel"
    thread_switches "$floor_pid" >"$tmp/switches.after"
    switches_between "$tmp/switches.floor" "$tmp/switches.after" >"$tmp/wake.floor"
    stop "$zentrel_pid"
    stop "$floor_pid"
}
with_tray today
wake_row "wake-ups in $idle s, tray, window hidden, nothing flashes" "$(cat "$tmp/wake.zentrel")" \
    "$(cat "$tmp/wake.floor")" "&le; floor"
with_tray flash
wake_row "wake-ups in $idle s, tray, window hidden, three icons flash" "$(cat "$tmp/wake.zentrel")" \
    "$(cat "$tmp/wake.floor")" "&le; 1.10"
stop "$trayer"

no_tray() {
    local out pid
    out=$(launch "$tmp/today" --exec "$1")
    pid=$(field pid <<<"$out")
    pids+=($pid)
    sleep 2
    # Without a notification area the window opens at start; the user hides it.
    xdotool mousemove ${hide_button/,/ } click 1 mousemove ${park/,/ }
    sleep 1
    count_wakeups "$pid"
    stop "$pid"
}
wake_row "wake-ups in $idle s, no notification area, window hidden" "$(no_tray "$zentrel")" \
    "$(no_tray "$floor")" "0"
