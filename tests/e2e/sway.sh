#!/usr/bin/env bash
# A headless sway session, with or without XWayland, and waybar, whose tray module is a status-notifier
# host on Wayland. sway refuses to run as root, so for root the session, its buses and the programs in
# it run as the user nobody; the test's own calls (gdbus, swaymsg, grim, wtype) reach them from outside.
# Any other user runs the session as themselves. Sourced after lib.sh and panels.sh.
#   e2e_prepare_sway_home      the home and buses of e2e_prepare_home, owned by the session's user
#   e2e_start_sway MODE        MODE xwayland or native; exports WAYLAND_DISPLAY, SWAYSOCK and, with
#                              XWayland, DISPLAY; a test may add lines to sway's configuration
#                              (E2E_SWAY_CONFIG)
#   e2e_start_waybar           returns once waybar's tray hosts items
E2E_AS=()
[ "$(id -u)" -ne 0 ] || E2E_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)

e2e_prepare_sway_home() {
    E2E_NO_BUS=1 e2e_prepare_home
    [ "${#E2E_AS[@]}" -eq 0 ] || chown -R 65534:65534 "$E2E_TMP"
    e2e_start_buses
}

e2e_start_sway() {
    local mode=$1
    local config=$E2E_TMP/sway.conf xwayland=disable
    # Started at once rather than at the first X client, so that the test knows its display.
    [ "$mode" = xwayland ] && xwayland=force
    cat >"$config" <<CONF
output HEADLESS-1 resolution 1024x768 position 0 0
xwayland $xwayland
seat seat0 hide_cursor 0
${E2E_SWAY_CONFIG:-}
CONF
    env -u DISPLAY -u WAYLAND_DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway LIBGL_ALWAYS_SOFTWARE=1 \
        "${E2E_AS[@]}" sway --config "$config" >"$E2E_TMP/sway.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/sway.log")
    e2e_require "sway is up" e2e_wait 20 e2e_sway_sockets
    WAYLAND_DISPLAY=$(e2e_sway_sockets | sed -n 1p)
    SWAYSOCK=$(e2e_sway_sockets | sed -n 2p)
    export WAYLAND_DISPLAY SWAYSOCK
    e2e_require "sway answers" e2e_wait 10 bash -c 'swaymsg -t get_version >/dev/null 2>&1'
    unset DISPLAY
    if [ "$mode" = xwayland ]; then
        # sway gives the programs it starts the display of its XWayland.
        swaymsg exec "echo \"\$DISPLAY\" >'$E2E_TMP/sway-display'" >/dev/null
        e2e_require "sway names its X display" e2e_wait 10 test -s "$E2E_TMP/sway-display"
        DISPLAY=$(cat "$E2E_TMP/sway-display")
        export DISPLAY
        # XWayland lets only the session's user in; the test's own X clients and the program are let in too.
        e2e_require "XWayland answers on $DISPLAY" e2e_wait 10 bash -c \
            "${E2E_AS[*]} xhost +si:localuser:$(id -un) >/dev/null 2>&1 && xwininfo -root >/dev/null 2>&1"
    fi
}

# The Wayland socket's name and the path of sway's IPC socket, once both are there.
e2e_sway_sockets() {
    local path display= ipc=
    for path in "$XDG_RUNTIME_DIR"/wayland-* "$XDG_RUNTIME_DIR"/sway-ipc.*.sock; do
        [ -S "$path" ] || continue
        if [[ ${path##*/} =~ ^wayland-[0-9]+$ ]]; then
            display=${path##*/}
        elif [[ ${path##*/} == sway-ipc.* ]]; then
            ipc=$path
        fi
    done
    [ -n "$display" ] && [ -n "$ipc" ] && printf '%s\n%s\n' "$display" "$ipc"
}

e2e_start_waybar() {
    local config=$E2E_TMP/waybar.json
    cat >"$config" <<'CONF'
{"layer": "top", "position": "top", "height": 28, "modules-left": ["sway/workspaces"],
 "modules-right": ["tray", "clock"], "tray": {"icon-size": 22, "spacing": 6}}
CONF
    env -u DISPLAY GDK_BACKEND=wayland "${E2E_AS[@]}" waybar --config "$config" >"$E2E_TMP/waybar.log" 2>&1 &
    e2e_track $!
    E2E_LOGS+=("$E2E_TMP/waybar.log")
    e2e_require "waybar's tray hosts items" e2e_wait 20 e2e_watcher_has_host
}

# What sway knows of the first window of that title: "x y width height focused stacking", where stacking
# is the window's place among the floating windows of its workspace, counted from the bottom (-1 when
# tiled); fails when there is none.
e2e_sway_window() {
    swaymsg -t get_tree -r | python3 -c '
import json, sys
title = sys.argv[1]
def walk(node, stacking):
    if node.get("name") == title and node.get("type") in ("con", "floating_con"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], str(node.get("focused")).lower(), stacking)
        return True
    for child in node.get("nodes", []):
        if walk(child, -1):
            return True
    for place, child in enumerate(node.get("floating_nodes", [])):
        if walk(child, place):
            return True
    return False
sys.exit(0 if walk(json.load(sys.stdin), -1) else 1)' "$1"
}

# What the first window of that title tells sway of its program: its app ID on Wayland, its X11 class
# through XWayland.
e2e_sway_app() {
    swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("type") in ("con", "floating_con"):
        print(node.get("app_id") or node.get("window_properties", {}).get("class", ""))
        return True
    return any(walk(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))
sys.exit(0 if walk(json.load(sys.stdin)) else 1)' "$1"
}

e2e_sway_shown() {
    e2e_sway_window "$1" >/dev/null
}

e2e_sway_gone() {
    ! e2e_sway_window "$1" >/dev/null
}

# Whether the first window of that title has the focus, and whether the first window lies above the
# second. Other sessions' tests name their own question of the same answer (E2E_WINDOW_QUERY).
e2e_window_focused() {
    local place
    place=$(${E2E_WINDOW_QUERY:-e2e_sway_window} "$1") && [ "$(awk '{print $5}' <<<"$place")" = true ]
}

e2e_window_above() {
    local upper lower
    upper=$(${E2E_WINDOW_QUERY:-e2e_sway_window} "$1") && lower=$(${E2E_WINDOW_QUERY:-e2e_sway_window} "$2") &&
        [ "$(awk '{print $6}' <<<"$upper")" -gt "$(awk '{print $6}' <<<"$lower")" ]
}

# A picture of the whole output, or of one window's place ("e2e_grim NAME [TITLE]").
e2e_grim() {
    mkdir -p "$E2E_SHOTS"
    local area=()
    if [ -n "${2:-}" ]; then
        local x y w h
        read -r x y w h _ < <(e2e_sway_window "$2") || { echo "no window \"$2\" to take a picture of" >&2; return 1; }
        area=(-g "$x,$y ${w}x$h")
    fi
    timeout 10 grim "${area[@]}" "$E2E_SHOTS/$1.png" || { echo "no screenshot $1" >&2; return 1; }
    echo "screenshot: $E2E_SHOTS/$1.png"
}
