#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; each prints its figures against a floor that it
# measures in the same run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages
{ command -v strace && command -v bc; } >/dev/null || zentrel_as_root apt-get install -y -qq strace bc
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF -DZENTREL_BENCH=ON >/dev/null
cmake --build build/bench -j "$(zentrel_jobs)"
echo "== settings reader"
build/bench/bench/bench_settings
echo "== Show Me against a plain repaint of the chart window"
QT_QPA_PLATFORM=offscreen build/bench/bench/bench_chart
echo "== start-up against a bare Qt program with three tray icons"
bench/startup.sh build/bench "${BENCH_RUNS:-15}" "${BENCH_IDLE_SECONDS:-60}"
