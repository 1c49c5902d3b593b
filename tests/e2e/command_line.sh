#!/usr/bin/env bash
# --help and --version answer and end with status 0 before anything starts: no display is needed, and
# neither the working folder nor the home gets a file. An unknown option or a wrong value ends with
# status 2. Started with no display at all the program says so in one line and ends with status 3;
# --reading, --chart and --calendar need none.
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
for option in --reading --format --date --settings --chart --calendar --months; do
    grep -q -- "^  $option" "$tmp/out" || fail "--help does not describe $option"
done
[ "$(grep -c '^                       zentrel --' "$tmp/out")" -ge 7 ] || fail "--help has no example for each option"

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

for arguments in "--reading --format xml" "--calendar c.ics --months 121" "--chart" "--reading today"; do
    # shellcheck disable=SC2086
    code=$(run $arguments)
    [ "$code" = 2 ] || fail "$arguments ended with $code"
    [ "$(head -n 1 "$tmp/err" | cut -c1-9)" = "zentrel: " ] || fail "$arguments said: $(cat "$tmp/err")"
    nothing_written "$arguments"
done

# No DISPLAY, no WAYLAND_DISPLAY: one line, not Qt's abort.
code=$(run)
[ "$code" = 3 ] || fail "a start without a display ended with $code: $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'DISPLAY' "$tmp/err" && grep -q 'graphical session' "$tmp/err" ||
    fail "a start without a display said: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "a start without a display wrote to stdout: $(cat "$tmp/out")"
nothing_written "a start without a display"

# The outputs need no display. 20 December 2026 is day 22276 of Anna born on 24 December 1965: 28, 59
# and 43 % (50 + 50 sin(2 pi d / period)).
code=$(run --reading)
[ "$code" = 2 ] && grep -q 'no settings file' "$tmp/err" || fail "--reading without a settings file: $code $(cat "$tmp/err")"
printf 'Anna;24/12/65\r\n' >"$tmp/work/zentrel.ini"
code=$(run --reading --date 2026-12-20)
[ "$code" = 0 ] || fail "--reading ended with $code: $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "Dear Anna, you have 28 % of your emotional power
Hello Anna, you have 59 % of your intellectual power
Well Anna, you have 43 % of your physical power" ] || fail "--reading printed: $(cat "$tmp/out")"
code=$(run --reading --format waybar --date 2026-12-20)
[ "$code" = 0 ] && /usr/bin/python3 -c 'import json, sys; o = json.load(open(sys.argv[1])); assert o["text"] == "E28 I59 P43", o' "$tmp/out" ||
    fail "--reading --format waybar printed: $(cat "$tmp/out") $(cat "$tmp/err")"
code=$(run --chart "$tmp/work/month.png" --date 2026-12-20)
[ "$code" = 0 ] && [ "$(identify -format '%m %wx%h' "$tmp/work/month.png")" = "PNG 630x430" ] ||
    fail "--chart ended with $code: $(cat "$tmp/err")"
[ ! -s "$tmp/err" ] || fail "--chart wrote to stderr: $(cat "$tmp/err")"
code=$(run --calendar "$tmp/work/zentrel.ics" --months 1)
[ "$code" = 0 ] && [ "$(head -n 1 "$tmp/work/zentrel.ics")" = $'BEGIN:VCALENDAR\r' ] ||
    fail "--calendar ended with $code: $(cat "$tmp/err")"
[ -z "$(find "$tmp/home" -mindepth 1 -print -quit)" ] || fail "the outputs wrote into the home: $(find "$tmp/home" -mindepth 1)"

[ "$status" -eq 0 ] && echo "ok: --help, --version, unknown options, the start without a display and the outputs without one"
exit $status
