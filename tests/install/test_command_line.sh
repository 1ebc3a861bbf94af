#!/usr/bin/env bash
# The command line, without a display: --help and --version print and end the program at once;
# an unknown option is refused on standard error with a hint to --help and code 2; a failed write
# of the help or version ends it with code 1; arguments that are not options are ignored, so the
# program goes on to start (and, without a display, fails the way it always does, with code 1).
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

# Runs the game with ARGS and no display, its standard output going to $stdout (a file in $tmp by
# default); sets code, and leaves standard error in $tmp/err.
run_without_display()
{
    local stdout=${stdout:-$tmp/out}
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$game" "$@" >"$stdout" 2>"$tmp/err" || code=$?
}

# Each case: the arguments, the exit code, the stream that must hold a line matching the pattern
# (the other stream must stay empty), and the pattern.
cases=(
    "--help|0|out|^Usage: snowfall \[--help \| --version\]$"
    "--version|0|out|^snowfall $version$"
    "--version --help|0|out|^snowfall $version$"
    "--help --frobnicate|0|out|^Usage: snowfall"
    "picture.jpg --version|0|out|^snowfall $version$"
    "--frobnicate --help|2|err|^snowfall: unknown option '--frobnicate'$"
    "-h|2|err|^Try 'snowfall --help' for more information\.$"
    "--help=all|2|err|^snowfall: unknown option '--help=all'$"
    "picture.jpg|1|err|cannot start"
    "-|1|err|cannot start"
    "-- --frobnicate --help|1|err|cannot start"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected_code stream pattern <<<"$case"
    read -ra args <<<"$arguments"
    run_without_display "${args[@]}"
    [[ "$code" -eq "$expected_code" ]] || fail "'$arguments' ended with code $code, not $expected_code: $(cat "$tmp/err")"
    grep -qE "$pattern" "$tmp/$stream" || fail "'$arguments' printed no line matching '$pattern' on std$stream: $(cat "$tmp/$stream")"
    other=out
    [[ "$stream" == out ]] && other=err
    [[ ! -s "$tmp/$other" ]] || fail "'$arguments' wrote to std$other: $(cat "$tmp/$other")"
done

run_without_display --help
for word in 1.jpg 2.jpg 3.jpg "current directory" "Exit status"; do
    grep -q "$word" "$tmp/out" || fail "--help does not mention $word"
done

# Output that cannot be written is an error, not a silent success.
for option in --help --version; do
    stdout=/dev/full run_without_display "$option"
    [[ "$code" -eq 1 ]] || fail "$option into a full device ended with code $code, not 1"
    grep -qx "snowfall: write error: No space left on device" "$tmp/err" \
        || fail "$option into a full device did not report the write error: $(cat "$tmp/err")"
done
