# shellcheck shell=bash
# Helpers for bench/run.sh: a private Xvfb or headless sway, starting and stopping the measured
# program by its own process id, reading CPU time and peak memory from /proc, and small statistics.
#
# Every wait here has a bound, and bench_cleanup (the EXIT trap) takes down whatever was started,
# however the script ends. Processes are only ever addressed by the ids this script got from
# starting them: other programs of the same name may be running on other displays.

# The X server, the compositor and the process checks are shared with the real-window tests.
# shellcheck source=SCRIPTDIR/../scripts/xvfb_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb_lib.sh"
# shellcheck source=SCRIPTDIR/../scripts/sway_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/sway_lib.sh"

BENCH_TMP=""
PROGRAM_PID=""
PROGRAM_NAME=""
PROGRAM_OUT=""
PROGRAM_ERR=""
PROGRAM_STATUS=""
PROGRAM_RUNS=0

die()
{
    echo "bench: $*" >&2
    exit 1
}

note()
{
    echo "bench: $*" >&2
}

bench_init()
{
    BENCH_TMP=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-bench.XXXXXX")
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM
}

bench_cleanup()
{
    local status=$?
    stop_program
    xvfb_stop
    sway_stop
    if [[ -n "$BENCH_TMP" ]]; then
        rm -rf "$BENCH_TMP"
    fi
    exit "$status"
}

# Microseconds on the wall clock; enough for spacing reads seconds apart.
now_us()
{
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# Sleeps until SECONDS after START_US (from now_us).
sleep_until()
{
    local start_us=$1 seconds=$2 left
    left=$((start_us + seconds * 1000000 - $(now_us)))
    if ((left > 0)); then
        sleep "$(printf '%d.%06d' $((left / 1000000)) $((left % 1000000)))"
    fi
}

# A 1024x768 Xvfb on a free display.
start_xvfb()
{
    xvfb_start 1024 768 "$BENCH_TMP" || die "$XVFB_ERROR"
}

# Starts a program in the background in folder DIR, with the command words that follow; the process
# id is the program's own (the subshell execs it). It gets the private display through the DISPLAY
# that xvfb_start exported.
start_program()
{
    local name=$1 dir=$2
    shift 2
    PROGRAM_RUNS=$((PROGRAM_RUNS + 1))
    PROGRAM_NAME=$name
    PROGRAM_OUT="$BENCH_TMP/$name-$PROGRAM_RUNS.out"
    PROGRAM_ERR="$BENCH_TMP/$name-$PROGRAM_RUNS.err"
    PROGRAM_STATUS=""
    (cd "$dir" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && exec "$@") \
        >"$PROGRAM_OUT" 2>"$PROGRAM_ERR" &
    PROGRAM_PID=$!
}

# Fails the benchmark, with the program's last words, unless it still runs.
require_running()
{
    pid_running "$PROGRAM_PID" && return 0
    local err=$PROGRAM_ERR
    stop_program
    die "$PROGRAM_NAME ended during its run; its standard error ends with: $(tail -n 5 "$err" 2>/dev/null)"
}

# Asks the program to end as a session manager would (SIGTERM, which SDL turns into a quit
# request), forces it after a few seconds, and keeps its exit code in PROGRAM_STATUS.
# shellcheck disable=SC2034 # PROGRAM_STATUS is read by the script that sources this file.
stop_program()
{
    [[ -n "$PROGRAM_PID" ]] || return 0
    kill "$PROGRAM_PID" 2>/dev/null || true
    if ! wait_for_pid_gone "$PROGRAM_PID" 5; then
        note "$PROGRAM_NAME did not end within 5 s of SIGTERM; killing it"
        kill -KILL "$PROGRAM_PID" 2>/dev/null || true
    fi
    PROGRAM_STATUS=0
    wait "$PROGRAM_PID" 2>/dev/null || PROGRAM_STATUS=$?
    PROGRAM_PID=""
}

# Prints the CPU time, in nanoseconds, that every thread of process PID has run so far (the
# first field of each thread's schedstat). A thread that ends between listing and reading is
# skipped.
cpu_ns()
{
    local total=0 file run _
    for file in "/proc/$1"/task/*/schedstat; do
        read -r run _ 2>/dev/null <"$file" || continue
        total=$((total + run))
    done
    echo "$total"
}

# Prints how many times the threads of process PID have gone to sleep so far (their voluntary
# context switches): each such sleep ends in a wake-up. A thread that ends meanwhile is not
# counted.
sleeps()
{
    local total=0 file key value _
    for file in "/proc/$1"/task/*/status; do
        while read -r key value _; do
            if [[ "$key" == voluntary_ctxt_switches: ]]; then
                total=$((total + value))
            fi
        done 2>/dev/null <"$file" || continue
    done
    echo "$total"
}

# Prints the process's peak resident memory (VmHWM) in kB.
peak_kb()
{
    local key value _
    while read -r key value _; do
        if [[ "$key" == VmHWM: ]]; then
            echo "$value"
            return 0
        fi
    done <"/proc/$1/status"
    return 1
}

# Waits up to SECONDS for FILE to exist while the program runs; false otherwise.
wait_for_file()
{
    local file=$1 seconds=$2 tries
    for ((tries = seconds * 100; tries > 0; tries--)); do
        [[ -s "$file" ]] && return 0
        pid_running "$PROGRAM_PID" || return 1
        sleep 0.01
    done
    return 1
}

# Prints the median of the numbers on standard input, one a line.
median()
{
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Prints the median of column COLUMN over the lines of FILE whose first field is NAME.
median_of()
{
    local file=$1 name=$2 column=$3
    awk -v name="$name" -v column="$column" '$1 == name { print $column }' "$file" | median
}
