#!/usr/bin/env bash
# The shared start of the scripts that check files and commands without a display: a temporary folder
# that goes away at the end, and failures that are all reported instead of ending at the first.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}
