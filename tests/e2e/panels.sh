#!/usr/bin/env bash
# The real panels of the desktops, each started as its desktop starts it, on the display and the buses of
# the test. The test's buses start nothing by themselves, so each daemon a panel asks the bus for is
# started here beside it. Sourced after lib.sh.
#   e2e_start_panel NAME   plasma, gnome, xfce, lxqt or tint2; returns once the panel shows items
#   e2e_stop_panel         ends the panel and what was started with it
E2E_PANEL_PIDS=()

e2e_panel_spawn() {
    local log=$1
    shift
    "$@" >>"$E2E_TMP/$log.log" 2>&1 &
    e2e_track $!
    E2E_PANEL_PIDS+=($!)
    [[ " ${E2E_LOGS[*]} " == *" $E2E_TMP/$log.log "* ]] || E2E_LOGS+=("$E2E_TMP/$log.log")
}

e2e_watcher_has_host() {
    e2e_output_has -F true gdbus call --session --dest org.kde.StatusNotifierWatcher \
        --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered 2>/dev/null
}

# GNOME Shell has started and its AppIndicator extension watches for items.
gnome_shell_up() {
    grep -q 'GNOME Shell started' "$E2E_TMP/panel.log" &&
        e2e_output_has -F true gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher
}

e2e_xembed_tray_owned() {
    [ -n "$(e2e_selection_owner _NET_SYSTEM_TRAY_S0)" ]
}

# The window that owns an X selection, empty when none does.
e2e_selection_owner() {
    python3 - "$1" <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
if display:
    owner = x.XGetSelectionOwner(display, x.XInternAtom(display, sys.argv[1].encode(), 0))
    if owner:
        print(hex(owner))
PY
}

e2e_start_openbox() {
    e2e_panel_spawn openbox openbox
    e2e_wait 10 e2e_window_manager_up
}

e2e_start_panel() {
    E2E_PANEL=$1
    case $1 in
    tint2)
        e2e_start_openbox
        e2e_panel_spawn panel tint2
        e2e_wait 20 e2e_xembed_tray_owned
        ;;
    xfce)
        mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
        cp /etc/xdg/xfce4/panel/default.xml "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
        e2e_start_openbox
        e2e_panel_spawn xfconfd /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd
        e2e_panel_spawn panel xfce4-panel --disable-wm-check
        e2e_wait 30 e2e_watcher_has_host
        ;;
    lxqt)
        mkdir -p "$XDG_CONFIG_HOME/lxqt"
        cp /usr/share/lxqt/panel.conf "$XDG_CONFIG_HOME/lxqt/panel.conf"
        e2e_start_openbox
        e2e_panel_spawn panel env XDG_CURRENT_DESKTOP=LXQt lxqt-panel
        e2e_wait 30 e2e_watcher_has_host
        ;;
    plasma)
        e2e_panel_spawn kwin env LIBGL_ALWAYS_SOFTWARE=1 KWIN_COMPOSE=N kwin_x11
        e2e_panel_spawn kded kded5
        # Without the activity manager the shell loads no panel at all.
        e2e_panel_spawn activities /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
        e2e_panel_spawn kglobalaccel kglobalaccel5
        e2e_wait 30 gdbus call --session --dest org.kde.kded5 --object-path /kded \
            --method org.kde.kded5.loadModule statusnotifierwatcher >/dev/null 2>&1
        e2e_panel_spawn panel env LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND=software plasmashell
        e2e_wait 90 e2e_watcher_has_host
        # The panel is drawn a few seconds after its host registers.
        sleep 5
        ;;
    gnome)
        # Settings in a file of the test's home rather than through a settings daemon on the bus.
        export GSETTINGS_BACKEND=keyfile
        gsettings set org.gnome.shell enabled-extensions "['ubuntu-appindicators@ubuntu.com']"
        # gnome-shell ends at start without a system bus: it gets the test's stand-in for one.
        e2e_panel_spawn panel env XDG_CURRENT_DESKTOP=GNOME LIBGL_ALWAYS_SOFTWARE=1 \
            gnome-shell --x11 --replace --sm-disable
        e2e_wait 90 gnome_shell_up
        sleep 2
        xdotool key Escape
        ;;
    *)
        echo "unknown panel $1" >&2
        return 1
        ;;
    esac
}

e2e_stop_panel() {
    e2e_end 10 "${E2E_PANEL_PIDS[@]}"
    E2E_PANEL_PIDS=()
}

# The items that the watcher lists, one bus name a line.
e2e_watched_items() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
        RegisteredStatusNotifierItems 2>/dev/null | grep -oE "org\.kde\.StatusNotifierItem-[0-9]+-[0-9]+" | sort -u
}

# Whether every mapped top-level window of that name asks to be left out of taskbars and pagers.
e2e_skips_taskbar() {
    local id found=1
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        local state
        state=$(xprop -id "$id" _NET_WM_STATE)
        grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" && grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state" || return 1
        found=0
    done
    return $found
}

# The program's icon windows docked in the XEmbed tray of the panel, one id a line.
e2e_xembed_icons() {
    xwininfo -root -tree 2>/dev/null | grep -E '"zentrel": \("zentrel" "zentrel"\)  (1[6-9]|2[0-9]|3[0-9]|4[0-8])x' |
        awk '{print $1}'
}
