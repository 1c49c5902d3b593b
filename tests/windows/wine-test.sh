#!/usr/bin/env bash
# Runs one QtTest program under Wine and prints its results. Under Wine nothing a Windows program writes
# to its standard output reaches this side, so the results go to a file that is printed afterwards; the
# status is the program's own. The display and the Wine prefix are the caller's (scripts/windows.sh).
set -uo pipefail
program=$1
shift
: "${WINEPREFIX:?the Wine prefix of the run}" "${DISPLAY:?the display of the run}"
results=$(mktemp --suffix=.txt)
output=$(mktemp)
trap 'rm -f "$results" "$output"' EXIT
# Wine's own output goes to a file too: the Wine server and the processes it starts for the test (the
# shell's folder windows) outlive the test and would otherwise hold the caller's pipe open. The file's
# Windows name is its path on drive Z:, which Wine maps to the root.
wine "$program" "$@" -o "Z:${results//\//\\}",txt </dev/null >"$output" 2>&1
status=$?
cat "$output" "$results"
exit "$status"
