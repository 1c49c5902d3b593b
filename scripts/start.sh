#!/usr/bin/env bash
# Installs what building and running need, builds Zentrel and starts it in the current folder, where it
# keeps its settings file zentrel.ini. On a machine without a display it starts a virtual X display with
# a tray (Xvfb and trayer), says so, and saves a screenshot of that screen once the program is up.
# Ctrl-C stops the program, and the virtual display after it.
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF
cmake --build build/release -j "$(zentrel_jobs)"
program=$root/build/release/app/zentrel
cd "$here"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "Zentrel runs; Ctrl-C or \"Close\" in its icons' popup stops it."
    exec "$program"
fi

# The virtual display and the tray run in sessions of their own, so that Ctrl-C reaches only the program:
# the display goes once the program has gone, never under it.
shot=$root/build/screenshot.png
fifo=$(mktemp -u)
mkfifo "$fifo"
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=:$number
if command -v trayer >/dev/null; then
    tray=trayer
    setsid trayer --edge bottom --align right --widthtype request --height 34 --SetDockType true \
        --transparent false --tint 0x404040 >/dev/null 2>&1 &
else
    # Debian testing has no trayer.
    tray=stalonetray
    setsid stalonetray --geometry 3x1-0-0 --icon-size 32 --background '#404040' >/dev/null 2>&1 &
fi
# At the end, whatever of the display, the tray and the screenshot still runs: this shell's own running
# jobs, never a later process that has their pid.
trap 'kill $(jobs -pr) 2>/dev/null || true' EXIT
echo "No display found: Zentrel runs on the virtual X display $DISPLAY with a tray (Xvfb and $tray)."
echo "Ctrl-C stops it."
(sleep 3 && import -window root "$shot" && echo "Screenshot of that screen: $shot") &
"$program"
