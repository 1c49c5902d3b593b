#!/usr/bin/env bash
# Builds the benchmarks in release mode, runs them, prints one table of every figure beside the floor
# measured in the same run, and writes that table with the date and the machine into bench/README.md.
#   BENCH_RUNS (default 11): interleaved runs of each desktop figure; BENCH_IDLE_SECONDS (default 30):
#   the window over which wake-ups are counted; BENCH_SHOTS: a folder for screenshots of the first run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}" "${ZENTREL_TEST_PACKAGES[@]}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF -DZENTREL_BENCH=ON >/dev/null
cmake --build build/bench -j "$(zentrel_jobs)" >/dev/null

runs=${BENCH_RUNS:-11}
idle=${BENCH_IDLE_SECONDS:-30}
table=$(mktemp)
trap 'rm -f "$table"' EXIT
{
    echo "| figure | Zentrel | floor | ratio | target |"
    echo "|---|---|---|---|---|"
} | tee "$table"
# Each benchmark prints its rows as soon as it has them.
{
    build/bench/bench/bench_settings
    QT_QPA_PLATFORM=offscreen build/bench/bench/bench_chart
    bench/session.sh build/bench "$runs" "$idle"
} | tee -a "$table"

machine="$(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6)"
{
    cat <<'EOF'
# Benchmarks

`bench/run.sh` builds these in release mode, runs them and rewrites the table below. Every figure of
Zentrel stands beside the same figure of a floor measured in the same run: `bench_floor`, a program that
does the same visible work in the plainest Qt (three `QSystemTrayIcon` set once to today's levels and
tooltips, flashing at extreme levels; on a click a window with the six tabs and the first page's picture,
texts and meters; "Show Me" turns it into the 30-day chart painted by one widget). Desktop figures are
medians of interleaved runs on an Xvfb server, a session bus and a home of their own:

- start-up with a StatusNotifierItem watcher: from exec to the last `NewIcon`/`NewToolTip` signal or
  registration on the bus (`bench_snisignals` logs them);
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

## Results
EOF
    echo
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $machine; $runs runs, wake-ups over $idle s."
    echo
    cat "$table"
} >bench/README.md
