#!/usr/bin/env bash
# Builds the benchmarks in release mode, runs them, prints one table of every figure beside the floor
# measured in the same run, and writes that table with the date, the machine, its load, the release and Qt's
# version into bench/README.md, beside the tables other releases left there.
#   BENCH_RUNS (default 11): interleaved runs of each desktop figure; BENCH_IDLE_SECONDS (default 30):
#   the window over which wake-ups are counted; BENCH_SHOTS: a folder for screenshots of the first run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}" "${ZENTREL_TEST_PACKAGES[@]}"
# One build folder a release, so that a Debian 13 chroot sharing this tree builds beside Debian 12's.
build=build/bench-$ZENTREL_RELEASE
log=$(mktemp)
# A warning does not stop the figures (the test builds are the ones that treat warnings as errors), but
# each is printed.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF -DZENTREL_BENCH=ON \
    -DZENTREL_WERROR=OFF >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$build" -j "$(zentrel_jobs)" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
grep -A3 'warning:' "$log" >&2 || true
rm -f "$log"
# The load of the machine, which others may share, as the run starts and as it ends.
load() {
    awk '{print $1}' /proc/loadavg
}
load_start=$(load)

runs=${BENCH_RUNS:-11}
idle=${BENCH_IDLE_SECONDS:-30}
table=$(mktemp)
sections=$(mktemp -d)
trap 'rm -rf "$table" "$sections"' EXIT
{
    echo "| figure | Zentrel | floor | ratio | target |"
    echo "|---|---|---|---|---|"
} | tee "$table"
# Each benchmark prints its rows as soon as it has them.
{
    "$build"/bench/bench_settings
    QT_QPA_PLATFORM=offscreen "$build"/bench/bench_chart
    bench/session.sh "$build" "$runs" "$idle"
} | tee -a "$table"

load_end=$(load)
machine="$(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), load average $load_start at the start and $load_end at the end"
release=$(sed -n 's/^PRETTY_NAME=//p' /etc/os-release | tr -d '"')
qt=$(qtpaths6 --qt-version 2>/dev/null || echo 6)

# Each release keeps a table of its own: the one of this release is written anew, the others' are kept
# from the README as they were, and all stand in the order of their headings.
if [ -f bench/README.md ]; then
    awk -v dir="$sections" '
        /^## Results/ {results = 1; next}
        results && /^### / {file = sprintf("%s/%03d", dir, ++n); blank = 0}
        file == "" {next}
        /^$/ {blank++; next}
        {for (; blank > 0; blank--) print "" > file; print > file}' bench/README.md
fi
for section in "$sections"/*; do
    [ -f "$section" ] || continue
    read -r first <"$section"
    if [[ $first == "### $release, "* ]]; then
        rm -f "$section"
    fi
done
{
    echo "### $release, Qt $qt"
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $machine; $runs runs, wake-ups over $idle s."
    echo
    cat "$table"
} >"$sections/new"
{
    cat <<'EOF'
# Benchmarks

`bench/run.sh` builds these in release mode, runs them and rewrites below the table of the Debian
release it runs on, keeping the other releases' tables. Every figure of
Zentrel stands beside the same figure of a floor measured in the same run: `bench_floor`, a program that
does the same visible work in the plainest Qt (three `QSystemTrayIcon` set once to today's levels and
tooltips, flashing at extreme levels; on a click a window with the six tabs and the first page's picture,
texts and meters; "Show Me" turns it into the 30-day chart painted by one widget). Desktop figures are
medians of interleaved runs on an Xvfb server, a session bus and a home of their own:

- start-up with a StatusNotifierItem watcher: from exec to the last `NewIcon`/`NewToolTip` signal or
  registration on the bus (`bench_snisignals` logs them); with a host in another process (a Python
  client, `tests/e2e/busclient.py host`) that reads each item at once and again at each change, to its
  last answer; with a watcher whose host never reads, to the last registration it takes;
- start-up with an XEmbed tray (trayer): from exec to the moment the tray's strip of the screen stops
  changing (`bench_xprobe` reads the screen again and again);
- first open: from the press on a docked icon to the main window's first and final pixels;
- "Show Me" and "Next Mounth": from the release of the button to the chart's final pixels, and the
  program's CPU time per step (all its threads);
- memory: peak resident set 3 s after exec, resident set with the main window open;
- a desktop named GNOME, on which Qt would load its GTK theme: peak resident set 3 s after exec and the
  CPU time of all threads up to then, against the program on a session that names no desktop and against
  the floor under the same name;
- wake-ups: context switches of all threads over a fixed window with the window hidden;
- offscreen (`bench_chart`): "Show Me" and "Next Mounth" timed until the events they cause have been
  handled and the backing store shows the chart, with the number of paint passes.

`bench/busflood.sh BUILD-DIR` runs on its own (some seven minutes): another client floods each method
of the program on the bus, 10,000 calls a second for 30 s, and it prints the program's peak resident set
against its idle one and the slowest answer to a second client during each flood. That answer's floor is
the slowest answer at the same time, to a third client, of the bus daemon itself and of the status
notifier watcher (a Qt program on the same bus that nobody floods): what the flood costs everyone on the
bus. Set `BUSFLOOD_TRACES` to a folder to keep every answer's time.

No test asserts a time.

The machine may be shared with other work: each table gives the load average over a minute as its run
started and as it ended. A release's figures stand against the floor built with that release's compiler
and Qt and measured in the same run.

## Results
EOF
    for section in "$sections"/*; do
        read -r first <"$section"
        printf '%s\t%s\n' "$first" "$section"
    done | sort | cut -f2 | while read -r section; do
        echo
        cat "$section"
    done
} >bench/README.md
