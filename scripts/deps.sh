#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Zentrel need; only what is missing.
# Sourced by start.sh and test.sh.
set -euo pipefail

ZENTREL_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation
    xvfb openbox qt6-gtk-platformtheme at-spi2-core python3-gi gir1.2-atspi-2.0 trayer xdotool x11-utils imagemagick faketime libx11-dev libxtst-dev
    dbus dbus-bin libglib2.0-bin desktop-file-utils tzdata util-linux
    dpkg-dev file lintian appstream man-db
    libxcb1-dev pkg-config
    openbox tint2 xfce4-panel lxqt-panel
)
# The heavy desktops, only for a run that asks for their tests (ZENTREL_DESKTOP_TESTS=1).
if [ "${ZENTREL_DESKTOP_TESTS:-0}" = 1 ]; then
    ZENTREL_PACKAGES+=(
        plasma-workspace kwin-x11 plasma-desktop qml-module-org-kde-kitemmodels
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

zentrel_install_packages() {
    local missing=()
    local package
    for package in "${ZENTREL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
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
