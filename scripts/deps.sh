#!/usr/bin/env bash
# The Debian packages Zentrel needs, in two lists: what building, packaging and running it takes
# (start.sh installs these, and so does this script when run by itself), and what its tests take beside
# (test.sh adds these). Only what is missing is installed. Sourced by start.sh and test.sh.
# The lists are those of the release the machine runs: Debian 12 (bookworm) and Debian 13 (trixie) are
# supported, and Debian testing (forky) is tried; on any other system this stops at once and says so.
#   scripts/deps.sh        installs what building and running need
set -euo pipefail

# The release's code name, from os-release (ZENTREL_OS_RELEASE names another file, for a test).
zentrel_release() {
    local file=${ZENTREL_OS_RELEASE:-/etc/os-release} codename=
    [ -r "$file" ] && codename=$(sed -n 's/^VERSION_CODENAME=//p' "$file" | tr -d '"' | sed -n 1p)
    echo "$codename"
}
ZENTREL_RELEASE=$(zentrel_release)
case "$ZENTREL_RELEASE" in
bookworm | trixie | forky) ;;
*)
    echo "Zentrel's scripts know the packages of Debian 12 (bookworm), Debian 13 (trixie) and Debian testing" \
        "(forky); this system is '${ZENTREL_RELEASE:-unknown}' (VERSION_CODENAME in ${ZENTREL_OS_RELEASE:-/etc/os-release})." \
        "Install the build dependencies the README lists by hand, or run on a supported release." >&2
    # Sourced or run, the caller stops here.
    return 3 2>/dev/null || exit 3
    ;;
esac

# The compiler and CMake, Qt's development files (which bring its platform plugins), the X11 connection
# library of the tray watch, dpkg-buildflags for the hardening of release builds, `file` for
# `cpack -G DEB`, the fonts the windows ask for, and the virtual display with a tray that start.sh opens
# where there is no display, with `import` for its screenshot; Qt's Wayland platform plugin, for a
# Wayland session without XWayland; the Wayland client library's files, Qt Gui's private headers,
# wayland-scanner and Plasma's protocol files, which keep the windows out of Plasma's task manager on
# Wayland.
ZENTREL_BUILD_PACKAGES=(
    cmake ninja-build g++ qt6-base-dev libxcb1-dev pkg-config dpkg-dev file qt6-wayland
    libwayland-dev qt6-base-private-dev libwayland-bin plasma-wayland-protocols
    fonts-liberation
    xvfb imagemagick
)

# The fuzz targets' compiler; the window manager, panels, input and window tools, accessibility and
# session buses of the end-to-end tests, the screen reader and its speech, the fake clock and zone data,
# openbox's autostart reading (python3-xdg), the independent reader of the calendar file
# (python3-icalendar), and the checkers of the package: desktop-file-validate,
# lintian, AppStream, man; the headless sway session with waybar, its screenshots, typing and XWayland
# (with xhost to let the test in), and the window managers mutter and xfwm4.
ZENTREL_TEST_PACKAGES=(
    clang
    openbox tint2 xfce4-panel lxqt-panel qt6-gtk-platformtheme
    xdotool x11-utils libx11-dev libxtst-dev
    at-spi2-core python3-gi gir1.2-atspi-2.0 python3-xdg python3-icalendar
    dbus dbus-bin libglib2.0-bin faketime tzdata util-linux
    desktop-file-utils lintian appstream man-db
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    sway waybar grim wtype xwayland x11-xserver-utils mutter xfwm4
)
# The Windows build, its installer (NSIS) and its tests under Wine (scripts/windows.sh).
ZENTREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 wine xz-utils nsis)
# What differs between the releases: clang's runtime (with the sanitizers and libFuzzer) is versioned on
# Debian 12 and not on later ones; Plasma is built on Qt 5 on Debian 12 and on Qt 6 after it.
# Debian testing has dropped trayer, the tray of start.sh's virtual display and of many tests; stalonetray
# stands in for start.sh there.
if [ "$ZENTREL_RELEASE" = forky ]; then
    ZENTREL_BUILD_PACKAGES+=(stalonetray)
else
    ZENTREL_BUILD_PACKAGES+=(trayer)
fi
if [ "$ZENTREL_RELEASE" = bookworm ]; then
    ZENTREL_TEST_PACKAGES+=(libclang-rt-14-dev)
    zentrel_plasma_packages=(qtwayland5 qml-module-org-kde-kitemmodels)
else
    ZENTREL_TEST_PACKAGES+=(libclang-rt-dev)
    zentrel_plasma_packages=(qml6-module-org-kde-kitemmodels kded6)
fi
# The heavy desktops, only for a run that asks for their tests (ZENTREL_DESKTOP_TESTS=1), on X11 and on
# Wayland (kwin_wayland, with the Wayland platform plugin of the Qt 5 that Plasma is built with).
if [ "${ZENTREL_DESKTOP_TESTS:-0}" = 1 ]; then
    ZENTREL_TEST_PACKAGES+=(
        plasma-workspace kwin-x11 kwin-wayland plasma-desktop "${zentrel_plasma_packages[@]}"
        gnome-shell gnome-shell-extension-appindicator
    )
fi

zentrel_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs the packages named that are not installed yet.
zentrel_install_packages() {
    local missing=()
    local package
    if [ $# -eq 0 ]; then
        echo "zentrel_install_packages: no package named" >&2
        return 1
    fi
    for package; do
        if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" != "install ok installed" ]; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        zentrel_as_root apt-get update -qq
        zentrel_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

zentrel_jobs() {
    nproc 2>/dev/null || echo 2
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    zentrel_install_packages "${ZENTREL_BUILD_PACKAGES[@]}"
fi
