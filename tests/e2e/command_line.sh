#!/usr/bin/env bash
# --help and --version answer and end with status 0 before anything starts: no display is needed, and
# neither the working folder nor the home gets a file. Any other option ends with status 2.
#   command_line.sh ZENTREL VERSION
source "$(dirname "$0")/checklib.sh"
zentrel=$1
version=$2

# Runs the program with nothing to show on and nowhere of its own to write; prints the exit status.
run() {
    mkdir -p "$tmp/home" "$tmp/work"
    (cd "$tmp/work" && env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home" \
        timeout 10 "$zentrel" "$@" >"$tmp/out" 2>"$tmp/err") && echo 0 || echo $?
}

nothing_written() {
    [ -z "$(find "$tmp/home" "$tmp/work" -mindepth 1 -print -quit)" ] || {
        fail "$1 wrote files:"
        find "$tmp/home" "$tmp/work" -mindepth 1
    }
}

code=$(run --help)
[ "$code" = 0 ] || fail "--help ended with $code"
[ "$(head -n 1 "$tmp/out")" = 'Usage: zentrel [--help | --version]' ] || fail "--help printed: $(cat "$tmp/out")"
grep -q -- '--version' "$tmp/out" || fail "--help does not name --version"
[ ! -s "$tmp/err" ] || fail "--help wrote to stderr: $(cat "$tmp/err")"
nothing_written --help

code=$(run --version)
[ "$code" = 0 ] || fail "--version ended with $code"
[ "$(cat "$tmp/out")" = "zentrel $version" ] || fail "--version printed: $(cat "$tmp/out")"
nothing_written --version

for option in --verbose -h --helpme; do
    code=$(run "$option")
    [ "$code" = 2 ] || fail "$option ended with $code"
    grep -qF "unknown option '$option'" "$tmp/err" || fail "$option said: $(cat "$tmp/err")"
    [ ! -s "$tmp/out" ] || fail "$option wrote to stdout: $(cat "$tmp/out")"
    nothing_written "$option"
done

[ "$status" -eq 0 ] && echo "ok: --help, --version and unknown options"
exit $status
