#!/usr/bin/env bash
# Instructions per snowfall tick and per bare reference tick, counted by callgrind within
# tick_bench's timed loops only (--toggle-collect). Each side runs twice, short and long, and the
# count is the difference in instructions over the difference in ticks, so that what happens
# once (the first glyphs drawn, the first scaling of a picture) drops out.
# Usage: tick_instructions.sh path/to/tick_bench   Prints: "<snowfall tick> <bare tick>".
set -euo pipefail

readonly BENCH=$1
WORK=$(mktemp -d)
readonly WORK
trap 'rm -rf "$WORK"' EXIT

# Prints the instructions collected and the ticks made in one run: LOOP is the timed loop's
# function, FILTER the benchmark, TICK the function called once a tick, MIN_TIME the run's length.
measure()
{
    local loop=$1 filter=$2 tick=$3 min_time=$4
    local out="$WORK/$loop.$min_time"
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="*$loop*" \
        "$BENCH" --benchmark_filter="$filter" --benchmark_min_time="$min_time" >/dev/null 2>&1
    local total ticks
    total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
    # The tick function's calls from the timed loop: the counts on the loop's callee lines (">"
    # under its own line, "*"), listed whatever their cost (--threshold=100).
    ticks=$(callgrind_annotate --threshold=100 --tree=calling --auto=no "$out" | awk -v loop="$loop" -v f="$tick" '
        /^ *$/ { inloop = 0; next }
        / \* / { inloop = index($0, loop) > 0; next }
        inloop && / > / && index($0, f) { n = $0; sub(/.*\(/, "", n); sub(/x\).*/, "", n); gsub(",", "", n); calls += n }
        END { if (calls > 0) print calls }')
    if [[ -z $total || -z $ticks ]]; then
        echo "tick_instructions: no count for $filter" >&2
        return 1
    fi
    echo "$total $ticks"
}

per_tick()
{
    local short long
    short=$(measure "$@" 0.1) || exit 1
    long=$(measure "$@" 1) || exit 1
    awk -v s="$short" -v l="$long" 'BEGIN {
        split(s, a, " "); split(l, b, " ")
        if (b[2] <= a[2]) { print "tick_instructions: the long run made no more ticks" > "/dev/stderr"; exit 1 }
        printf "%d\n", (b[1] - a[1]) / (b[2] - a[2]) }'
}

# Each count on its own line, so that a failed count ends the script with its failure.
snowfall=$(per_tick TimeSnowfallTicks SnowfallTick OneSnowfallTick)
bare=$(per_tick TimeBareTicks BareTick BareSnowfall::Tick)
echo "$snowfall $bare"
