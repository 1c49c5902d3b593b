#!/usr/bin/env bash
# Measures what the README's commands install on a fresh minimal system of each Debian release: each
# system is made anew (scripts/release.sh with ZENTREL_RELEASE_FRESH=1), then the packages of
# scripts/start.sh are installed in it and counted, then those scripts/test.sh adds; what
# ZENTREL_WINDOWS_TESTS=1 and ZENTREL_DESKTOP_TESTS=1 add beside is what apt would install for them over
# test.sh's packages. The figures are the packages newly installed and the sum of their installed sizes
# in MB (10^6 bytes, as apt counts), printed as the README's table rows; --write puts the rows in
# README.md in place of the old ones of the same release.
#   sudo scripts/measure-install.sh [--write] [RELEASE...]     releases: bookworm (default), trixie
# ZENTREL_RELEASE_ROOT names the folder for the systems, as in release.sh.
#   scripts/measure-install.sh --inside    (run by the above in the fresh system) prints the figures
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# The installed packages, one a line.
installed() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | awk '$1 == "ii" { print $2 }' | sort
}
# "COUNT SIZE" of the packages named on standard input (installed sizes are in KiB).
figures() {
    awk '{ count++; kib += $1 } END { printf "%d %d\n", count, (kib * 1024 + 500000) / 1000000 }'
}
installed_sizes() {
    local package
    while read -r package; do
        dpkg-query -W -f='${Installed-Size}\n' "$package"
    done
}
# What apt would newly install for the packages named, over what is installed now: "COUNT SIZE".
would_install() {
    local package
    apt-get install -s -qq --no-install-recommends "$@" | awk '$1 == "Inst" && $3 !~ /^\[/ { print $2 }' |
        while read -r package; do
            apt-cache show --no-all-versions "$package" | awk '$1 == "Installed-Size:" && !seen { print $2; seen = 1 }'
        done | figures
}

if [ "${1:-}" = --inside ]; then
    source scripts/deps.sh
    before=$(installed)
    zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}" >/dev/null
    after_start=$(installed)
    start=$(comm -13 <(echo "$before") <(echo "$after_start") | installed_sizes | figures)
    zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}" "${ZENTREL_TEST_PACKAGES[@]}" >/dev/null
    after_test=$(installed)
    test=$(comm -13 <(echo "$after_start") <(echo "$after_test") | installed_sizes | figures)
    windows=$(would_install "${ZENTREL_WINDOWS_PACKAGES[@]}")
    export ZENTREL_DESKTOP_TESTS=1
    source scripts/deps.sh
    desktop=$(would_install "${ZENTREL_TEST_PACKAGES[@]}")
    echo "measured: $ZENTREL_RELEASE $start $test $windows $desktop"
    exit 0
fi

write=0
releases=()
for argument; do
    case "$argument" in
    --write) write=1 ;;
    bookworm | trixie) releases+=("$argument") ;;
    *) echo "measure-install.sh: unknown argument '$argument' (releases: bookworm, trixie)" >&2; exit 2 ;;
    esac
done
[ "${#releases[@]}" -gt 0 ] || releases=(bookworm)

rows=()
for release in "${releases[@]}"; do
    log=$(mktemp)
    status=0
    ZENTREL_RELEASE_FRESH=1 bash scripts/release.sh "$release" -- bash scripts/measure-install.sh --inside \
        >"$log" 2>&1 || status=$?
    line=$(sed -n 's/^measured: //p' "$log")
    if [ "$status" != 0 ] || [ -z "$line" ]; then
        cat "$log"
        rm -f "$log"
        echo "measure-install.sh: the measure on $release failed (status $status)" >&2
        exit 1
    fi
    rm -f "$log"
    read -r name start_count start_size test_count test_size windows_count windows_size desktop_count \
        desktop_size <<<"$line"
    case "$name" in
    bookworm) label="Debian 12" ;;
    trixie) label="Debian 13" ;;
    esac
    rows+=("| $label | $start_count packages, $start_size MB | $test_count packages, $test_size MB |\
 $windows_count packages, $windows_size MB | $desktop_count packages, $desktop_size MB |")
done

printf '%s\n' "${rows[@]}"
if [ "$write" = 1 ]; then
    for row in "${rows[@]}"; do
        label=${row#| }
        label=${label%% |*}
        if ! grep -q "^| $label | " README.md; then
            echo "measure-install.sh: README.md has no row for $label in its table of figures" >&2
            exit 1
        fi
        ROW=$row LABEL=$label awk '
            index($0, "| " ENVIRON["LABEL"] " | ") == 1 { print ENVIRON["ROW"]; next }
            { print }' README.md >README.md.new
        mv README.md.new README.md
    done
    echo "README.md: figures written"
fi
