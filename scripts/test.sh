#!/usr/bin/env bash
# Installs what is missing (what building needs and what the tests need beside), builds Zentrel and runs
# every test: the normal build, the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package of a release build, and a short libFuzzer run of each fuzz target; with
# ZENTREL_WINDOWS_TESTS=1 also the Windows build and its tests under Wine (scripts/windows.sh); with
# ZENTREL_RELEASES="trixie forky" (or one of them) also the normal build with every test and the package
# inside a fresh minimal system of each of those Debian releases (scripts/release.sh, as root).
# ZENTREL_STAGES picks stages (default: "normal sanitize package fuzz").
# Exits non-zero on any failure. A test that could not run here (ctest's "Skipped") is no pass: the end
# lists every one of every stage and release and says how many, instead of "All tests passed.".
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
windows=${ZENTREL_WINDOWS_TESTS:-0}
stages=" ${ZENTREL_STAGES:-normal sanitize package fuzz} "
stage() { [[ "$stages" == *" $1 "* ]]; }
packages=("${ZENTREL_BUILD_PACKAGES[@]}" "${ZENTREL_TEST_PACKAGES[@]}")
[ "$windows" != 1 ] || packages+=("${ZENTREL_WINDOWS_PACKAGES[@]}")
zentrel_install_packages "${packages[@]}"

jobs=$(zentrel_jobs)
mkdir -p build

# The time-zone test needs the real root for a private /etc, and a user with sudo runs it through sudo
# (tests/e2e/e2e_zone.sh): where sudo wants a password, it is asked for here, once, as installing the
# packages would, and kept fresh for the whole run. Without it that test is skipped, and the end says so.
sudo_keeper=
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
    if ! sudo -n true 2>/dev/null && [ -t 0 ]; then
        echo "The time-zone test runs as root: sudo asks for your password once for the whole run."
        sudo -v || echo "No sudo: the time-zone test will be skipped."
    fi
    if sudo -n true 2>/dev/null; then
        (while sleep 60 && kill -0 $$ 2>/dev/null; do sudo -n -v 2>/dev/null || exit 0; done) &
        sudo_keeper=$!
    fi
fi

# The other Debian releases, each in a system of its own made from nothing, side by side with this
# machine's stages; their logs are printed at the end. The Windows build is this machine's alone.
release_pids=()
release_names=()
for release in ${ZENTREL_RELEASES:-}; do
    [ "$release" != "$ZENTREL_RELEASE" ] || continue
    zentrel_as_root env ${CI:+CI=$CI} ZENTREL_RELEASE_FRESH="${ZENTREL_RELEASE_FRESH:-0}" ZENTREL_WINDOWS_TESTS=0 \
        bash scripts/release.sh "$release" -- env ZENTREL_STAGES="normal package" bash scripts/test.sh \
        >build/release-"$release".log 2>&1 &
    release_pids+=($!)
    release_names+=("$release")
done

# The Windows build (Qt for Windows first, the longest single step) goes on at the lowest priority
# while the Linux stages run, in a session of its own that ends with this script; its tests under Wine
# come last.
windows_build=
if [ "$windows" = 1 ]; then
    setsid nice -n 19 bash scripts/windows.sh --build-only >build/windows-build.log 2>&1 &
    windows_build=$!
fi
# Whatever ends this script ends the Windows build and the release systems with it.
stop_background() {
    [ -z "$windows_build" ] || kill -- -"$windows_build" 2>/dev/null || true
    [ -z "$sudo_keeper" ] || kill "$sudo_keeper" 2>/dev/null || true
    local pid
    for pid in "${release_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_background EXIT
fuzz_seconds=${ZENTREL_FUZZ_SECONDS:-20}

# The tests that did not run, one a line: "STAGE (Debian N): TEST: why".
skipped=()
# Adds the tests that a ctest run did not run to the list, from its output (FILE) and the build's test
# log, whose "SKIP: " line of each says why.
note_skipped() {
    local stage=$1 output=$2 build=$3 name why
    while read -r name; do
        why=$(awk -v name="$name" '
            $2 == "Test:" { current = ($3 == name) } current && /^SKIP: / { sub(/^SKIP: /, ""); print }' \
            "$build/Testing/Temporary/LastTest.log" 2>/dev/null | tail -n 1)
        skipped+=("$stage (Debian $ZENTREL_RELEASE_NUMBER): $name: ${why:-no reason given}")
    done < <(awk '/^The following tests did not run:/ { list = 1; next }
        list && /^\t/ { sub(/^\t *[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print; next } { list = 0 }' "$output")
}
ZENTREL_RELEASE_NUMBER=$(. /etc/os-release && echo "${VERSION_ID:-$ZENTREL_RELEASE}")
# ctest with the arguments given, its output shown and kept in the build folder, its skips noted.
run_ctest() {
    local stage=$1 build=$2
    shift 2
    local status=0
    ctest --test-dir "$build" "$@" 2>&1 | tee "$build/ctest-output.log" || status=$?
    note_skipped "$stage" "$build/ctest-output.log" "$build"
    return $status
}

if stage normal; then
echo "== normal build and tests (Debian $ZENTREL_RELEASE, Qt $(dpkg-query -W -f='${Version}' qt6-base-dev))"
# ZENTREL_DESKTOP_TESTS=1 adds the end-to-end tests on KDE Plasma and GNOME Shell to this build.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_WERROR=ON \
    -DZENTREL_DESKTOP_TESTS="$([ "${ZENTREL_DESKTOP_TESTS:-0}" = 1 ] && echo ON || echo OFF)"
cmake --build build/test -j "$jobs"
run_ctest normal build/test --output-on-failure -j "$jobs"
fi

if stage sanitize; then
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZENTREL_WERROR=ON -DZENTREL_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
# The end-to-end tests run the program under faketime, whose preloaded library comes before the
# sanitizer runtime; the runtime accepts that once told so. tests/lsan.supp says which library leak is
# known and why.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0 \
    run_ctest sanitize build/sanitize --output-on-failure -j "$jobs"
fi

if stage package; then
echo "== the Debian package of a release build"
# The build start.sh makes, with Debian's hardening flags, which the package test checks with lintian.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF
cmake --build build/release -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
tests/e2e/package.sh "$(command -v cpack)" build/release "$version"
# The package over what the first packages' first run left in a home.
tests/e2e/e2e_upgrade.sh "$(command -v cpack)" build/release "$version"
# The package installed and removed for real, in the systems scripts/release.sh makes for a run.
tests/e2e/package_install.sh "$(command -v cpack)" build/release "$version"
fi

if stage fuzz; then
echo "== fuzzing, ${fuzz_seconds} s a target"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTREL_FUZZ=ON -DZENTREL_TESTS=OFF
cmake --build build/fuzz -j "$jobs" --target fuzz_parsedate fuzz_settings fuzz_settingsline
# The targets run side by side, each on a corpus copy of its own.
fuzz_run() {
    local target=$1 corpus
    corpus=$(mktemp -d)
    cp fuzz/corpus/"$target"/* "$corpus"/
    local status=0
    build/fuzz/fuzz/fuzz_"$target" -max_total_time="$fuzz_seconds" -timeout=5 "$corpus" \
        > build/fuzz/fuzz_"$target".log 2>&1 || status=$?
    rm -rf "$corpus"
    return $status
}
fuzz_pids=()
for target in parsedate settings settingsline; do
    fuzz_run "$target" &
    fuzz_pids+=($!)
done
fuzz_failed=0
index=0
for target in parsedate settings settingsline; do
    if ! wait "${fuzz_pids[$index]}"; then
        tail -n 40 build/fuzz/fuzz_"$target".log
        echo "fuzz_$target found a failure (log: build/fuzz/fuzz_$target.log)"
        fuzz_failed=1
    else
        echo "fuzz_$target: $(grep -E '^Done' build/fuzz/fuzz_"$target".log)"
    fi
    index=$((index + 1))
done
[ "$fuzz_failed" = 0 ] || exit 1
fi

# The Windows build and its tests under Wine, on request: Qt for Windows is built once (some 6 minutes on
# 15 busy cores, over half an hour on 2) and kept under build/windows/.
if [ "$windows" = 1 ]; then
    echo "== Windows build and tests under Wine"
    build_status=0
    wait "$windows_build" || build_status=$?
    windows_build=
    cat build/windows-build.log
    [ "$build_status" = 0 ] || { echo "The Windows build failed (status $build_status)"; exit 1; }
    bash scripts/windows.sh
    note_skipped windows build/windows/zentrel/ctest-output.log build/windows/zentrel
fi

# The other releases' runs, each printed whole once it has ended.
release_failed=0
index=0
for release in "${release_names[@]}"; do
    status=0
    wait "${release_pids[$index]}" || status=$?
    echo "== Debian $release, in a system of its own (scripts/release.sh)"
    cat build/release-"$release".log
    while IFS= read -r line; do
        skipped+=("$line")
    done < <(sed -n 's/^SKIPPED: //p' build/release-"$release".log)
    if [ "$status" != 0 ]; then
        echo "The run on Debian $release failed (status $status; log: build/release-$release.log)"
        release_failed=1
    fi
    index=$((index + 1))
done
release_pids=()
[ "$release_failed" = 0 ] || exit 1
if [ "${#skipped[@]}" -gt 0 ]; then
    echo
    echo "== NOT EVERY TEST RAN: ${#skipped[@]} skipped, and a skipped test has not passed"
    printf 'SKIPPED: %s\n' "${skipped[@]}"
    echo "Every test that ran passed; ${#skipped[@]} did not run (the lines above say why)."
else
    echo "All tests passed."
fi
