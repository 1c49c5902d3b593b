#!/usr/bin/env bash
# OK on the Setup page when zentrel.ini cannot be written: on a full disk, when the name is taken by
# something that is not a regular file, and when it is a link that another user planted in a folder that
# everyone may write to. Each time the error box comes up, the program runs on, and what was there stays
# as it was, byte for byte; no temporary file is left behind.
#   e2e_savefailure.sh ZENTREL SCREENSHOT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ZENTREL=$1
E2E_SHOTS=$2/savefailure
E2E_DATE=2026-12-20
WORK=$E2E_TMP/work

# The working folder is unmounted before lib.sh's own cleanup removes the temporary folder.
# A failing test ends with its own status, its logs printed and its processes ended.
trap 'status=$?; trap - ERR; if mountpoint -q "$WORK"; then umount "$WORK" || true; fi; e2e_cleanup "$status"' EXIT

e2e_prepare_home
e2e_start_display

# A name, Tab, a birth date and Enter on the Setup page, which has the focus in the name field.
e2e_enter_setup() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+a
    xdotool type --delay 30 bob
    xdotool key Tab
    xdotool type --delay 30 010203
    xdotool key Return
}

# The main window shown on "Your Power": its Setup tab, a click into the name field, then as above.
e2e_enter_setup_from_power() {
    e2e_require "the main window is shown" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
    window=$(e2e_window_id "Zentrel by Malvo")
    sleep 0.5
    xdotool windowfocus --sync "$window"
    xdotool mousemove --window "$window" 135 11 click 1
    xdotool mousemove --window "$window" 240 85 click 1
    e2e_enter_setup "$window"
}

e2e_stop_program() {
    e2e_end 10 "$E2E_APP"
}

# 1. A full disk. Where the test may mount (as root), the working folder is a small file system that the
# test fills up; otherwise the program may write no byte to any file (its log included), which fails the
# same writes.
printf 'Anna;24/12/65\r\n' >"$E2E_TMP/before.ini"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16k tmpfs "$WORK" 2>/dev/null; then
    cp "$E2E_TMP/before.ini" "$WORK/zentrel.ini"
    dd if=/dev/zero of="$WORK/filler" bs=1024 >/dev/null 2>&1 || true
    expected_entries=$'filler\nzentrel.ini'
    df -k "$WORK"
else
    cp "$E2E_TMP/before.ini" "$WORK/zentrel.ini"
    real=$ZENTREL
    ZENTREL=$E2E_TMP/no-room
    printf '#!/bin/sh\ntrap "" XFSZ\nulimit -f 0\nexec "%s"\n' "$real" >"$ZENTREL"
    chmod +x "$ZENTREL"
    expected_entries=zentrel.ini
fi
e2e_start_program
# No notification area: the start-up shows the main window on "Your Power".
e2e_enter_setup_from_power
e2e_check "OK on a full disk shows the error box" e2e_wait 5 e2e_window_viewable "Zentrel  by Malvo"
sleep 0.3
e2e_screenshot full-disk
e2e_check "zentrel.ini stays byte for byte" cmp "$E2E_TMP/before.ini" "$WORK/zentrel.ini"
od -c "$WORK/zentrel.ini"
e2e_check "no temporary file is left" [ "$(ls -A "$WORK")" = "$expected_entries" ]
e2e_check "the program runs on" e2e_alive "$E2E_APP"
e2e_stop_program
ZENTREL=${real:-$ZENTREL}
mountpoint -q "$WORK" && umount "$WORK"
rm -rf "${WORK:?}"/*

# 2. zentrel.ini names something that is not a regular file: where the test may make one (as root), a
# link to a character device made for the test, so that a write through it could harm no device of the
# machine; otherwise a FIFO. The start takes it for no file, so this is a first run that opens on the
# Setup page.
if [ "$(id -u)" -eq 0 ] && mknod "$E2E_TMP/device" c 1 3 2>/dev/null; then
    ln -s "$E2E_TMP/device" "$WORK/zentrel.ini"
    kind="a link to a character device"
else
    mkfifo "$WORK/zentrel.ini"
    kind="a FIFO"
fi
describe() { stat -c '%F' "$WORK/zentrel.ini"; stat -L -c '%F %t:%T' "$WORK/zentrel.ini"; readlink "$WORK/zentrel.ini" || true; }
before=$(describe)
e2e_start_program
e2e_require "the first run shows the main window" e2e_wait 15 e2e_window_viewable "Zentrel by Malvo"
window=$(e2e_window_id "Zentrel by Malvo")
sleep 0.5
e2e_enter_setup "$window"
e2e_check "OK with zentrel.ini $kind shows the error box" e2e_wait 5 e2e_window_viewable "Zentrel  by Malvo"
sleep 0.3
e2e_screenshot not-a-regular-file
after=$(describe)
echo "before: $before" | tr '\n' ' '; echo
echo "after:  $after" | tr '\n' ' '; echo
e2e_check "zentrel.ini is still $kind, untouched" [ "$after" = "$before" ]
e2e_check "nothing else is made in the working folder" [ "$(ls -A "$WORK")" = zentrel.ini ]
e2e_check "nothing is made beside the device" [ "$(find "$E2E_TMP" -maxdepth 1 -name 'device*' | wc -l)" -eq "$([ -e "$E2E_TMP/device" ] && echo 1 || echo 0)" ]
e2e_check "the program runs on" e2e_alive "$E2E_APP"
e2e_stop_program
rm -rf "${WORK:?}"/*

# 3. The working folder is open to everyone (1777) and another user's, as /tmp is root's, and that user
# has put a link named zentrel.ini there that leads to a file of this user's. The start says so in the
# error box, naming the link and its owner, instead of reading the file as settings; OK on the Setup page
# (reached through a second start, which shows the main window) says it again and writes nothing.
# Giving a link to another user takes root.
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: a link of another user's (lchown) needs root"
else
    other=nobody
    printf 'my own text\r\n' >"$E2E_TMP/notes.txt"
    cp "$E2E_TMP/notes.txt" "$E2E_TMP/notes.before"
    chown "$other:" "$WORK"
    chmod 1777 "$WORK"
    ln -s "$E2E_TMP/notes.txt" "$WORK/zentrel.ini"
    chown -h "$other:" "$WORK/zentrel.ini"
    ls -ld "$WORK" "$WORK/zentrel.ini"
    e2e_start_accessibility_bus
    reason="$WORK/zentrel.ini is a symbolic link owned by another user ($other), which Zentrel neither reads nor writes through."
    box_says() {
        e2e_output_has -F "label|$1: $reason|showing" $E2E_ATSPITREE zentrel
    }
    E2E_ENV=QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_start_program
    e2e_check "the start shows the error box" e2e_wait 15 e2e_window_viewable "Zentrel  by Malvo"
    e2e_check "the box names the link and its owner" e2e_wait 10 box_says "Cannot open $WORK/zentrel.ini"
    $E2E_ATSPITREE zentrel | grep '^ *label|' || true
    e2e_screenshot foreign-link-start
    box=$(e2e_window_id "Zentrel  by Malvo") && xdotool windowfocus --sync "$box" key Return
    box_gone() { ! e2e_window_viewable "Zentrel  by Malvo"; }
    e2e_check "the box goes on OK" e2e_wait 5 box_gone
    first=$E2E_APP
    e2e_start_program
    e2e_check "a second start ends" e2e_program_ended 10
    E2E_APP=$first
    e2e_enter_setup_from_power
    e2e_check "OK shows the error box" e2e_wait 5 e2e_window_viewable "Zentrel  by Malvo"
    e2e_check "the box names the link and its owner" e2e_wait 10 box_says "Cannot write $WORK/zentrel.ini"
    e2e_screenshot foreign-link-ok
    e2e_check "the file the link leads to stays byte for byte" cmp "$E2E_TMP/notes.before" "$E2E_TMP/notes.txt"
    e2e_check "the link stays, the other user's" [ "$(stat -c '%F %U' "$WORK/zentrel.ini")" = "symbolic link $other" ]
    e2e_check "nothing else is made in the working folder" [ "$(ls -A "$WORK")" = zentrel.ini ]
    e2e_check "the program runs on" e2e_alive "$E2E_APP"
    e2e_stop_program
fi

[ "$E2E_FAILED" -eq 0 ]
