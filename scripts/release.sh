#!/usr/bin/env bash
# Runs the README's test command (or another command) inside a fresh minimal Debian system of another
# release, made here in a folder: Debian 13 (trixie) by default, or Debian testing (forky). The system is
# made from the Debian archive that this machine's apt sources name, with the project copied into it, and
# everything mounted for it is unmounted again whatever happens. The machine's own system is left alone.
#   scripts/release.sh [RELEASE] [--user] [-- COMMAND...]
#       RELEASE    trixie (default), forky, or bookworm (Debian 12 from nothing)
#       --user     runs the command as an ordinary user with sudo, not as root
#       COMMAND    what runs in the project's copy (default: scripts/test.sh)
# ZENTREL_RELEASE_ROOT names the folder for the systems (default: build/debian); a system already made
# there is used again; ZENTREL_RELEASE_FRESH=1 makes it anew.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

release=trixie
as_user=0
command=(scripts/test.sh)
while [ $# -gt 0 ]; do
    case "$1" in
    bookworm | trixie | forky) release=$1 ;;
    --user) as_user=1 ;;
    --) shift; command=("$@"); break ;;
    *) echo "release.sh: unknown argument '$1' (releases: bookworm, trixie, forky)" >&2; exit 2 ;;
    esac
    shift
done
if [ "$(id -u)" -ne 0 ]; then
    echo "release.sh: making and entering a Debian system needs root (sudo bash scripts/release.sh ...)" >&2
    exit 2
fi

base=${ZENTREL_RELEASE_ROOT:-$root/build/debian}
system=$base/$release
log=$base/$release.log
mkdir -p "$base"
# One run a system: another run's start or end would unmount what this one uses.
exec 9>"$base/$release.lock"
if ! flock -n 9; then
    echo "release.sh: the $release system in $base is in use by another run" >&2
    exit 2
fi

# Whatever happens, every mount under the system goes before this script ends, deepest first, so that
# nothing of the machine's /dev, /sys or /proc is left reachable from a folder that may be removed.
unmount_all() {
    local mounts
    mounts=$(awk -v top="$system" '$5 == top || index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r)
    [ -z "$mounts" ] || echo "$mounts" | xargs -r umount -l 2>/dev/null || true
}
# The command runs in a session of its own, ended with this script whatever ends it.
inside=
stop_inside() {
    [ -z "$inside" ] || kill -- -"$inside" 2>/dev/null || true
    inside=
}
trap 'stop_inside; unmount_all' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
unmount_all

if [ "${ZENTREL_RELEASE_FRESH:-0}" = 1 ] || [ ! -f "$system/.made" ]; then
    rm -rf --one-file-system "$system"
    archive=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [ -n "$archive" ] || archive=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
    archive=${archive:-http://deb.debian.org/debian}
    if ! command -v debootstrap >/dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
    fi
    echo "== making a minimal Debian $release system from $archive"
    start=$(date +%s)
    # An older debootstrap knows no script for a newer release; testing's is the same as unstable's.
    script=()
    [ -e "/usr/share/debootstrap/scripts/$release" ] || script=(/usr/share/debootstrap/scripts/sid)
    if ! debootstrap --variant=minbase "$release" "$system" "$archive" "${script[@]}" >"$log" 2>&1; then
        tail -n 20 "$log"
        echo "release.sh: debootstrap of $release failed (log: $log)" >&2
        exit 1
    fi
    echo "made in $(($(date +%s) - start)) s"
    # Testing's Release file is valid for a week only, and the archive this machine names may be a mirror
    # or a snapshot older than that; its signatures are still checked.
    if [ "$release" = forky ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$system/etc/apt/apt.conf.d/99zentrel-testing"
    fi
    touch "$system/.made"
fi

# The system's root is a mount point of its own, as mount namespaces (unshare --mount) inside need.
mount --bind "$system" "$system"
mount -t proc proc "$system/proc"
mount --rbind /sys "$system/sys"
mount --make-rslave "$system/sys"
mount --rbind /dev "$system/dev"
mount --make-rslave "$system/dev"
cp /etc/resolv.conf "$system/etc/resolv.conf"
# sudo looks the machine's name up.
grep -qw "$(hostname)" "$system/etc/hosts" 2>/dev/null || echo "127.0.1.1 $(hostname)" >>"$system/etc/hosts"

# The project as it stands here, without its builds.
copy=/src/zentrel
rm -rf --one-file-system "$system$copy"
mkdir -p "$system$copy"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$system$copy" -xf -

in_system() {
    chroot "$system" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 TERM=dumb "$@"
}
# The package's revision is counted from the project's history, which the copy leaves out: the package
# built inside carries the same revision as this machine's.
if [ -z "${ZENTREL_PACKAGE_REVISION:-}" ] && command -v cmake >/dev/null; then
    ZENTREL_PACKAGE_REVISION=$(cmake -P "$root/cmake/packagerevision.cmake")
fi
# What the run inside takes from here: CI's mark, the test switches and the package's revision; the
# system is the run's own, so its tests may install the package for real.
passed=(ZENTREL_INSTALL_TESTS=1)
for name in CI ZENTREL_JOBS ZENTREL_DESKTOP_TESTS ZENTREL_FUZZ_SECONDS ZENTREL_WINDOWS_TESTS ZENTREL_PACKAGE_REVISION; do
    [ -z "${!name:-}" ] || passed+=("$name=${!name}")
done

echo "== Debian $release: ${command[*]}$([ "$as_user" = 1 ] && echo " (as a user with sudo)")"
if [ "$as_user" = 1 ]; then
    in_system bash -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null
        id developer >/dev/null 2>&1 || useradd -m -s /bin/bash developer
        echo "developer ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/developer
        chown -R developer: "$0"' "$copy"
    printf -v quoted '%q ' env "${passed[@]}" "${command[@]}"
    setsid chroot "$system" su - developer -c "cd $copy && $quoted" &
else
    setsid chroot "$system" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 TERM=dumb "${passed[@]}" bash -c 'cd "$0" && exec "$@"' "$copy" "${command[@]}" &
fi
inside=$!
status=0
wait "$inside" || status=$?
inside=
exit $status
