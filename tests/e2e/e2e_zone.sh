#!/usr/bin/env bash
# The reading follows a change of the system's time zone while the program runs, as the desktop's date
# settings make it: the link /etc/localtime replaced. The program runs with a private /etc of its own
# (links to the real one's entries, and a localtime link of the test's), so the machine's zone is never
# touched; that needs a mount namespace, and so the real root (inside a user namespace of its own the
# test's bus refuses the program's EXTERNAL authentication), so a user runs it through sudo, as the
# packages were installed, and it is skipped only where neither can be had. At 23:30 UTC on 20 December the zone
# becomes Tokyo's (08:30 on the 21st), then Los Angeles' (15:30 on the 20th): each time the tooltips of
# the zone's day come within two seconds.
#   e2e_zone.sh ZENTREL SNWATCHER
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        echo "SKIP: a private /etc needs root, and sudo $(command -v sudo >/dev/null && echo "asks for a password" ||
            echo "is not installed") (run \"sudo -v\" first, or run the tests as root)"
        exit 77
    fi
    # sudo keeps none of the caller's environment but what is named here: the sanitizers' settings.
    passed=()
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS TMPDIR; do
        [ -z "${!name:-}" ] || passed+=("$name=${!name}")
    done
    echo "as root, through sudo"
    exec sudo -n env ${passed[@]+"${passed[@]}"} bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
SNWATCHER=$2
E2E_DATE=2026-12-20

if ! unshare --mount true 2>/dev/null; then
    echo "SKIP: a private /etc needs mount namespaces, which this system refuses"
    exit 77
fi
for zone in UTC Asia/Tokyo America/Los_Angeles; do
    [ -e "/usr/share/zoneinfo/$zone" ] || { echo "FAIL: /usr/share/zoneinfo/$zone is missing (tzdata)"; exit 1; }
done

e2e_prepare_home
e2e_start_display
e2e_start_watcher "$SNWATCHER"
printf 'Anna;31/03/26\r\n' >"$E2E_TMP/work/zentrel.ini"

mkdir "$E2E_TMP/etc" "$E2E_TMP/realetc"
for entry in /etc/* /etc/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    [ "$entry" = /etc/localtime ] || ln -s "$E2E_TMP/realetc/${entry#/etc/}" "$E2E_TMP/etc/"
done
set_zone() {
    ln -s "/usr/share/zoneinfo/$1" "$E2E_TMP/etc/localtime.new"
    mv -T "$E2E_TMP/etc/localtime.new" "$E2E_TMP/etc/localtime"
}
set_zone UTC
# shellcheck disable=SC2016
E2E_WRAP=(unshare --mount --propagation private /bin/sh -c
    'mount --bind /etc "$0/realetc" && mount --bind "$0/etc" /etc && exec "$@"' "$E2E_TMP")
unset TZ
E2E_CLOCK_FILE=$E2E_TMP/clock
printf '%+d\n' $(($(date -u -d '2026-12-20 23:30:00' +%s) - $(date +%s))) >"$E2E_CLOCK_FILE"
e2e_start_program
e2e_require "three items registered with the watcher" \
    e2e_wait 15 e2e_registered eq 3

e2e_require "in UTC: the tooltips of 20 December" e2e_wait 5 e2e_tooltips_of_day 2026-12-20 2026-03-31 Anna
set_zone Asia/Tokyo
e2e_check "in Tokyo: the tooltips of 21 December within 2 s" \
    e2e_wait 2 e2e_tooltips_of_day 2026-12-21 2026-03-31 Anna
set_zone America/Los_Angeles
e2e_check "in Los Angeles: the tooltips of 20 December again within 2 s" \
    e2e_wait 2 e2e_tooltips_of_day 2026-12-20 2026-03-31 Anna

[ "$E2E_FAILED" -eq 0 ]
