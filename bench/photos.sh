#!/usr/bin/env bash
# The game with a user's own photos as its player pictures, in a private Xvfb, against the game
# with the sample pictures: steady CPU with three distinct 12-megapixel photos and with three
# 48-megapixel ones; and with one large photo of a kind that is slow to decode (48-megapixel
# progressive, 24-megapixel arithmetic-coded) as 1.jpg beside the samples, the longest wait between
# two frames in the first seconds, the peak memory and the memory ten seconds later. The photos
# are made here (write_photo) and go with the temporary folder. Prints a markdown table.
#
#   bench/photos.sh [build-dir]      (default: build/ next to bench/); run by bench/run.sh
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly BENCH_DIR
readonly REPO="${BENCH_DIR%/*}"
# shellcheck source=SCRIPTDIR/lib.sh
source "$BENCH_DIR/lib.sh"

BUILD=$(realpath "${1:-$REPO/build}")
readonly BUILD
readonly GAME="$BUILD/snowfall"
readonly WRITE_PHOTO="$BUILD/bench/write_photo"
readonly GAP_SHIM="$BUILD/bench/libframe_gap_shim.so"
readonly PICTURES="$REPO/pictures"
readonly WORK_AREA="0,0,1024,738"
# Steady CPU is counted from SETTLE_SECONDS to RUN_SECONDS, as bench/run.sh counts it, and again
# over as long a span after that: a picture is decoded once, when its file is first loaded, and
# 2.jpg is first loaded at the first uneven tick, which may come within the first span.
readonly RUN_SECONDS=20
readonly SETTLE_SECONDS=5
readonly LATER_SECONDS=35
readonly CPU_ROUNDS=3
# The stall is looked for in the first GAP_SECONDS; memory is read again MEMORY_LATER_SECONDS on.
readonly GAP_SECONDS=5
readonly MEMORY_LATER_SECONDS=10
readonly STALL_ROUNDS=3
readonly PAUSE_BETWEEN_RUNS=0.5

check_setup()
{
    local tool file
    for tool in Xvfb xprop timeout awk sort; do
        command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh installs it)"
    done
    for file in "$GAME" "$WRITE_PHOTO"; do
        [[ -x "$file" ]] || die "$file is missing: build first (make build)"
    done
    [[ -f "$GAP_SHIM" ]] || die "$GAP_SHIM is missing: build first (make build)"
}

# A folder under the temporary folder with 1.jpg, 2.jpg and 3.jpg written by write_photo, one
# picture per argument ("WIDTH HEIGHT [options]"); the sample pictures fill in the rest.
photo_folder()
{
    local dir="$BENCH_TMP/$1" n=1 spec
    shift
    mkdir -p "$dir"
    for spec in "$@"; do
        # shellcheck disable=SC2086 # the options are words
        "$WRITE_PHOTO" "$dir/$n.jpg" $spec || die "write_photo $spec failed"
        n=$((n + 1))
    done
    while ((n <= 3)); do
        cp "$PICTURES/$n.jpg" "$dir/$n.jpg"
        n=$((n + 1))
    done
    echo "$dir"
}

# CPU time, in nanoseconds, of the program's background thread (its picture decodes).
background_ns()
{
    local task run _
    for task in "/proc/$1"/task/*; do
        [[ "$(cat "$task/comm" 2>/dev/null)" == background ]] || continue
        read -r run _ <"$task/schedstat" && echo "$run" && return 0
    done
    echo 0
}

memory_kb()
{
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# One steady run in FOLDER: program CPU in seconds per span from SETTLE_SECONDS to RUN_SECONDS
# and from RUN_SECONDS to LATER_SECONDS, and of those the background thread's (first decodes).
# Appends "name first-span later-span first-background later-background" to steady.txt.
steady_round()
{
    local name=$1 dir=$2 start t1 t2 t3 p1 p2 p3 b1 b2 b3
    start_program "$name" "$dir" "$GAME"
    start=$(now_us)
    sleep_until "$start" "$SETTLE_SECONDS"
    require_running
    t1=$(now_us)
    p1=$(cpu_ns "$PROGRAM_PID")
    b1=$(background_ns "$PROGRAM_PID")
    sleep_until "$start" "$RUN_SECONDS"
    require_running
    t2=$(now_us)
    p2=$(cpu_ns "$PROGRAM_PID")
    b2=$(background_ns "$PROGRAM_PID")
    sleep_until "$start" "$LATER_SECONDS"
    require_running
    t3=$(now_us)
    p3=$(cpu_ns "$PROGRAM_PID")
    b3=$(background_ns "$PROGRAM_PID")
    stop_program
    awk -v name="$name" -v span="$((RUN_SECONDS - SETTLE_SECONDS))" -v us1="$((t2 - t1))" -v us2="$((t3 - t2))" \
        -v c1="$((p2 - p1))" -v c2="$((p3 - p2))" -v d1="$((b2 - b1))" -v d2="$((b3 - b2))" 'BEGIN {
            s1 = span * 1e6 / us1 / 1e9; s2 = span * 1e6 / us2 / 1e9
            printf "%s %.4f %.4f %.4f %.4f\n", name, c1 * s1, c2 * s2, d1 * s1, d2 * s2
        }' | tee -a "$BENCH_TMP/steady.txt" \
        | awk '{ printf "bench:   %-8s program %.3f s (decoding %.3f s), then %.3f s (decoding %.3f s)\n", $1, $2, $4, $3, $5 }' >&2
    sleep "$PAUSE_BETWEEN_RUNS"
}

# One start in FOLDER with the frame-gap shim: the longest gap between frames in the first
# GAP_SECONDS, the peak memory by then plus MEMORY_LATER_SECONDS, and the resident memory then.
# Appends "name gap-ms frames peak-MiB later-MiB" to stalls.txt.
stall_round()
{
    local name=$1 dir=$2 start gap_file="$BENCH_TMP/gap-$((PROGRAM_RUNS + 1))" gap peak later
    start_program "$name" "$dir" env LD_PRELOAD="$GAP_SHIM" SNOWFALL_BENCH_GAP_FILE="$gap_file" \
        SNOWFALL_BENCH_GAP_SECONDS="$GAP_SECONDS" "$GAME"
    start=$(now_us)
    sleep_until "$start" "$((GAP_SECONDS + MEMORY_LATER_SECONDS))"
    require_running
    peak=$(memory_kb "$PROGRAM_PID" VmHWM)
    later=$(memory_kb "$PROGRAM_PID" VmRSS)
    stop_program
    read -r gap <"$gap_file" || die "$name noted no frames (no $gap_file)"
    echo "$name $gap $((peak / 1024)) $((later / 1024))" | tee -a "$BENCH_TMP/stalls.txt" \
        | awk '{ printf "bench:   %-8s longest gap %.1f ms (%d frames), peak %d MiB, %d MiB later\n", $1, $2, $3, $4, $5 }' >&2
    sleep "$PAUSE_BETWEEN_RUNS"
}

ratio()
{
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "n/a" }'
}

met()
{
    awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit ? "yes" : "no") }'
}

print_report()
{
    local steady="$BENCH_TMP/steady.txt" stalls="$BENCH_TMP/stalls.txt" samples name label goal value
    echo
    echo "## Your own photos as the player pictures"
    echo
    echo "| measure | game with the photos | reference | ratio | goal | met? |"
    echo "| --- | ---: | ---: | ---: | --- | --- |"
    local column span
    for column in 2 3; do
        case $column in
            2) span="from $SETTLE_SECONDS s to $RUN_SECONDS s" ;;
            3) span="from $RUN_SECONDS s to $LATER_SECONDS s" ;;
        esac
        samples=$(median_of "$steady" samples "$column")
        for name in photos12 photos48; do
            case $name in
                photos12) label="three distinct 4000x3000 baseline photos"; goal=1.2 ;;
                photos48) label="three distinct 8000x6000 baseline photos"; goal=1.3 ;;
            esac
            value=$(median_of "$steady" "$name" "$column")
            echo "| program CPU, s per $((RUN_SECONDS - SETTLE_SECONDS)) s $span (median of $CPU_ROUNDS), $label; reference: the sample pictures" \
                "| $(printf '%.3f' "$value") | $(printf '%.3f' "$samples") | $(ratio "$value" "$samples") | ≤ $goal × samples" \
                "| $(met "$value" "$(awk -v s="$samples" -v g="$goal" 'BEGIN { print s * g }')") |"
        done
    done
    # The same without the background thread: what the game costs while no picture is new.
    for name in photos12 photos48; do
        case $name in
            photos12) label="three distinct 4000x3000 baseline photos"; goal=1.2 ;;
            photos48) label="three distinct 8000x6000 baseline photos"; goal=1.3 ;;
        esac
        samples=$(awk '$1 == "samples" { print $2 - $4; print $3 - $5 }' "$steady" | median)
        value=$(awk -v name="$name" '$1 == name { print $2 - $4; print $3 - $5 }' "$steady" | median)
        echo "| program CPU less its first decodes (background thread), s per $((RUN_SECONDS - SETTLE_SECONDS)) s, both spans (median of $((2 * CPU_ROUNDS))), $label" \
            "| $(printf '%.3f' "$value") | $(printf '%.3f' "$samples") | $(ratio "$value" "$samples") | ≤ $goal × samples" \
            "| $(met "$value" "$(awk -v s="$samples" -v g="$goal" 'BEGIN { print s * g }')") |"
    done
    for name in prog48 arith24; do
        case $name in
            prog48) label="8000x6000 progressive photo" ;;
            arith24) label="6000x4000 arithmetic-coded photo" ;;
        esac
        value=$(median_of "$stalls" "$name" 2)
        echo "| longest gap between frames in the first $GAP_SECONDS s, ms (median of $STALL_ROUNDS), $label | $value | 125 (a snowfall tick) | $(ratio "$value" 125) | ≤ 150 ms | $(met "$value" 150) |"
        echo "| peak memory (VmHWM), MiB, $label; then $MEMORY_LATER_SECONDS s later (VmRSS) | $(median_of "$stalls" "$name" 4) | $(median_of "$stalls" "$name" 5) | | ≤ 256 MiB | $(met "$(median_of "$stalls" "$name" 4)" 256) |"
    done
    echo "| the same with the sample pictures: peak memory, MiB; then $MEMORY_LATER_SECONDS s later | $(median_of "$stalls" samples 4) | $(median_of "$stalls" samples 5) | | none set | – |"
    echo "| longest gap between frames in the first $GAP_SECONDS s with the sample pictures, ms | $(median_of "$stalls" samples 2) | 125 | $(ratio "$(median_of "$stalls" samples 2)" 125) | none set | – |"
}

main()
{
    local samples photos12 photos48 prog48 arith24 round
    check_setup
    bench_init
    note "writing the photos"
    samples="$BENCH_TMP/samples"
    mkdir -p "$samples"
    cp "$PICTURES"/[123].jpg "$samples/"
    photos12=$(photo_folder photos12 "4000 3000 --tint FF4040" "4000 3000 --tint 40FF40" "4000 3000 --tint 4040FF")
    photos48=$(photo_folder photos48 "8000 6000 --tint FF4040" "8000 6000 --tint 40FF40" "8000 6000 --tint 4040FF")
    prog48=$(photo_folder prog48 "8000 6000 --progressive")
    arith24=$(photo_folder arith24 "6000 4000 --arithmetic")
    note "photos: $(du -h "$photos12/1.jpg" "$photos48/1.jpg" "$prog48/1.jpg" "$arith24/1.jpg" | awk '{ printf "%s ", $1 }')"
    start_xvfb
    set_work_area "$WORK_AREA" || die "could not set _NET_WORKAREA on the root window"
    note "steady CPU: $CPU_ROUNDS rounds of the samples, 12 MP and 48 MP photos, ${LATER_SECONDS} s each"
    for ((round = 1; round <= CPU_ROUNDS; round++)); do
        steady_round samples "$samples"
        steady_round photos12 "$photos12"
        steady_round photos48 "$photos48"
    done
    note "stalls and memory: $STALL_ROUNDS rounds, $((GAP_SECONDS + MEMORY_LATER_SECONDS)) s each"
    for ((round = 1; round <= STALL_ROUNDS; round++)); do
        stall_round samples "$samples"
        stall_round prog48 "$prog48"
        stall_round arith24 "$arith24"
    done
    print_report
}

main
