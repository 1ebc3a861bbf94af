#!/usr/bin/env bash
# --help and --version print and end the program with code 0 at once, without a display; every
# other argument is ignored, so the program then goes on to start (and, without a display, fails
# the way it always does).
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <snowfall binary> <version>" >&2
    exit 2
fi
game=$1
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-options.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fail()
{
    echo "FAIL command line: $*" >&2
    exit 1
}

# Runs the game with ARGS and no display; sets code, and leaves its output in $tmp/out and $tmp/err.
run_without_display()
{
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" "$@" >"$tmp/out" 2>"$tmp/err" || code=$?
}

# Each case: the arguments, and a line the output must hold.
cases=(
    "--help|^Usage: snowfall \[--help \| --version\]$"
    "--version|^snowfall $version$"
    "--frobnicate --help|^Usage: snowfall"
    "--version --help|^snowfall $version$"
)
for case in "${cases[@]}"; do
    read -ra args <<<"${case%%|*}"
    pattern=${case#*|}
    run_without_display "${args[@]}"
    [[ "$code" -eq 0 ]] || fail "'${args[*]}' ended with code $code, not 0: $(cat "$tmp/err")"
    grep -qE "$pattern" "$tmp/out" || fail "'${args[*]}' printed no line matching '$pattern': $(cat "$tmp/out")"
    [[ ! -s "$tmp/err" ]] || fail "'${args[*]}' wrote to standard error: $(cat "$tmp/err")"
done

run_without_display --help
for word in 1.jpg 2.jpg 3.jpg "current directory" "Exit status"; do
    grep -q "$word" "$tmp/out" || fail "--help does not mention $word"
done

run_without_display --frobnicate -h
[[ "$code" -eq 1 ]] || fail "with other arguments and no display the program ended with code $code, not 1"
grep -q "cannot start" "$tmp/err" || fail "with other arguments the program did not try to start: $(cat "$tmp/err")"
