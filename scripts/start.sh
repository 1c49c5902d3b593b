#!/usr/bin/env bash
# Installs what is missing, builds Zentrel and starts it in the current folder, where it keeps its
# settings file zentrel.ini. On a machine without a display it starts a virtual X display with a tray
# (Xvfb and trayer), says so, and saves a screenshot of that screen once the program is up.
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/deps.sh
zentrel_install_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF
cmake --build build/release -j "$(zentrel_jobs)"
program=$root/build/release/app/zentrel
cd "$here"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

shot=$root/build/screenshot.png
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=:$number
trayer --edge bottom --align right --widthtype request --height 34 --SetDockType true \
    --transparent false --tint 0x404040 >/dev/null 2>&1 &
tray=$!
trap 'kill $tray $xvfb 2>/dev/null || true' EXIT
echo "No display found: Zentrel runs on the virtual X display $DISPLAY with a tray (Xvfb and trayer)."
"$program" &
app=$!
sleep 3
import -window root "$shot" && echo "Screenshot of that screen: $shot"
echo "Stop it with: kill $app"
wait "$app"
