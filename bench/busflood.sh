#!/usr/bin/env bash
# Another client floods each method of the program on its own session bus, 10,000 calls a second for
# 30 s each (tests/e2e/e2e_busflood.sh, which ctest runs with 2 s floods), and prints per flood the
# program's peak resident set against its idle one, and the slowest answer to a second client (the items,
# the menu, ShowMainWindow) during the flood against the floor: the slowest answer at the same time, to a
# third client, of the bus daemon itself and of the watcher, a Qt program that nobody floods:
#   | figure | Zentrel | floor | ratio | target |
#   bench/busflood.sh BUILD-DIR [SECONDS-PER-FLOOD] [CALLS-PER-SECOND] [FLOODS...]
# BENCH_LOG names a file that keeps the flood test's own output.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
rate=${3:-10000}
shift $(($# < 3 ? $# : 3))
log=${BENCH_LOG:-$(mktemp)}
[ -n "${BENCH_LOG:-}" ] || trap 'rm -f "$log"' EXIT
"$root/tests/e2e/e2e_busflood.sh" "$build/app/zentrel" "$build/tests/e2e/snwatcher" "$seconds" "$rate" "$@" \
    >"$log" 2>&1 || true
echo "| figure | Zentrel | floor | ratio | target |"
echo "|---|---|---|---|---|"
awk '
    function slowest(prefix,   i, m) { m = 0; for (i in ms) if (index(i, prefix) == 1 && ms[i] > m) m = ms[i]; return m }
    /^== / {
        name = substr($0, 4, index($0, ":") - 4)
        match($0, /idle [0-9]+ MB, peak [0-9]+ MB/)
        split(substr($0, RSTART, RLENGTH), r, " ")
        printf "| %s: peak resident set, floor its idle one | %d MB | %d MB | %.2f | &le; 1.5 |\n", name, r[5], r[2], r[5] / r[2]
        flood[++n] = name
        next
    }
    /^   (idle|during|after|floor):/ { ms[$1 "/" n "/" $2 "/" $3] = $NF }
    END {
        for (k = 1; k <= n; ++k) {
            d = slowest("during:/" k "/"); f = slowest("floor:/" k "/")
            printf "| %s: slowest answer to another client, floor the bus and an unflooded program | %.1f ms | %.1f ms | %.1f | &le; 100 ms |\n", flood[k], d, f, (f > 0 ? d / f : 0)
        }
    }' "$log"
grep -E '^FAIL' "$log" || true
