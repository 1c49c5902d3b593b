#!/usr/bin/env bash
# Installs what is missing, builds Zentrel and runs every test: the normal build, the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short libFuzzer run of each fuzz target.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages

jobs=$(zentrel_jobs)
fuzz_seconds=${ZENTREL_FUZZ_SECONDS:-20}

echo "== normal build and tests"
# ZENTREL_DESKTOP_TESTS=1 adds the end-to-end tests on KDE Plasma and GNOME Shell to this build.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_WERROR=ON \
    -DZENTREL_DESKTOP_TESTS="$([ "${ZENTREL_DESKTOP_TESTS:-0}" = 1 ] && echo ON || echo OFF)"
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_WERROR=ON -DZENTREL_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
# The end-to-end tests run the program under faketime, whose preloaded library comes before the
# sanitizer runtime; the runtime accepts that once told so. tests/lsan.supp says which library leak is
# known and why.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== fuzzing, ${fuzz_seconds} s a target"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTREL_FUZZ=ON -DZENTREL_TESTS=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_parsedate fuzz_settings
for target in parsedate settings; do
    corpus=$(mktemp -d)
    cp fuzz/corpus/"$target"/* "$corpus"/
    if ! build/fuzz/fuzz/fuzz_"$target" -max_total_time="$fuzz_seconds" -timeout=5 "$corpus" \
        > build/fuzz/fuzz_"$target".log 2>&1; then
        tail -n 40 build/fuzz/fuzz_"$target".log
        echo "fuzz_$target found a failure (log: build/fuzz/fuzz_$target.log)"
        exit 1
    fi
    echo "fuzz_$target: $(grep -E '^Done' build/fuzz/fuzz_"$target".log)"
    rm -rf "$corpus"
done
echo "All tests passed."
