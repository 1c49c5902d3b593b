#!/usr/bin/env bash
# Makes a Wine prefix that stands in for a Windows machine in the tests: the display and WINEPREFIX are
# the caller's. Wine draws, places and activates the windows itself, as Windows does, instead of leaving
# them to an X window manager (without one, every window that closes would wait two seconds for it).
# The fonts the program asks for, which every Windows has, are the metric-compatible Liberation fonts,
# as on Linux.
set -euo pipefail
: "${WINEPREFIX:?}" "${DISPLAY:?}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() {
    "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
# One Wine server for the whole session, started here with its output in the log: one that a later Wine
# command started would hold that command's output open for as long as the session lasts. The caller
# ends it (wineserver -k).
mkdir -p "$WINEPREFIX"
run wineserver -p
WINEDLLOVERRIDES="mscoree,mshtml=" run wineboot -i
run wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
run wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f
run wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f
run wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /d 'Liberation Sans' /f
