#!/usr/bin/env bash
# Benchmarks of snowfall, run by `make bench` after the build.
#
#   bench/run.sh [build-dir]      (default: build/ next to bench/)
#
# In a private Xvfb the game is measured against two reference programs. bench/physical_floor, the
# game's snowfall done with plain Xlib and MIT-SHM (the same window, wake-ups, background and
# moving discs, presented as the game presents them), is the reference for the steady-state CPU
# time of the program and of the X server, on the usual screen and on larger desktops (3840x2160
# at scale 2, 1920x1080 and 3840x2160 at scale 1.5). On Wayland, under a private headless sway
# with one 3840x2160 output at scale 2, bench/wayland_floor, the same snowfall done with plain
# libwayland-client in wl_shm buffers presented as the game's Wayland presenter presents them, is
# the reference for the CPU time of the program and of the compositor.
# bench/floor, the least an SDL2 program has to do to show the same window with the same
# wake-ups, is the reference for what the toolkit brings along whatever is drawn: wake-ups and
# system calls a second, peak memory, and the time from process start to the first frame on
# screen (which only a program that presents through SDL can report). Then tick_bench times the
# game's ticks on the headless backend, the snowfall tick against a bare reference tick (the same
# discs moved with plain loops). One markdown table sums it all up.
#
# Rounds alternate between the game and the floors, so that a slow drift of the machine touches
# both alike, and they run strictly one after another: two programs measured at once on two cores
# would measure each other.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly BENCH_DIR
readonly REPO="${BENCH_DIR%/*}"
# shellcheck source=SCRIPTDIR/lib.sh
source "$BENCH_DIR/lib.sh"

BUILD=$(realpath "${1:-$REPO/build}")
readonly BUILD
readonly GAME="$BUILD/snowfall"
readonly FLOOR="$BUILD/bench/floor"
readonly PHYSICAL_FLOOR="$BUILD/bench/physical_floor"
readonly WAYLAND_FLOOR="$BUILD/bench/wayland_floor"
readonly LAUNCH="$BUILD/bench/launch"
readonly SHIM="$BUILD/bench/libfirst_present_shim.so"
readonly TICK_BENCH="$BUILD/bench/tick_bench"
readonly PICTURES="$REPO/pictures"
readonly BACKGROUND="$REPO/assets/background.jpg"

# A 30-pixel panel along the bottom of the 1024x768 screen.
readonly WORK_AREA="0,0,1024,738"
# Each steady-state run: CPU is counted from SETTLE_SECONDS (start-up over) to RUN_SECONDS.
readonly RUN_SECONDS=20
readonly SETTLE_SECONDS=5
readonly CPU_SPAN=$((RUN_SECONDS - SETTLE_SECONDS))
readonly CPU_ROUNDS=3
# System calls are counted in runs of their own, since tracing slows the traced program down.
readonly SYSCALL_ROUNDS=3
readonly SYSCALL_SECONDS=10
readonly STARTUP_ROUNDS=7
# The start-up is also measured as a user on a machine without a desktop session would see it:
# not root, and no session bus in the environment.
readonly AS_ORDINARY_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR)
# tick_bench: enough for stable medians, short enough for the whole run to stay within minutes.
readonly TICK_MIN_TIME=0.2
readonly TICK_REPETITIONS=5
# Lets the X server finish with one program before the next one starts.
readonly PAUSE_BETWEEN_RUNS=0.5
# The display server whose CPU time is counted along with the program's: the Xvfb, or the
# compositor.
SERVER_PID=""

FLOOR_COMMAND=("$FLOOR" --decode "$BACKGROUND")
PHYSICAL_FLOOR_COMMAND=("$PHYSICAL_FLOOR" --decode "$BACKGROUND")

# The game on screens whose desktop is set to a larger size, against the physical floor doing the
# same device work there: the photograph drawn that much larger, each disc covering the device
# pixels of its box (20 across at scale 2, 15 at 1.5). Each: name, screen size, Xft.dpi, scale.
readonly SCALED_DISPLAYS=(
    "2x 3840x2160 192 2"
    "1.5x 1920x1080 144 3/2"
    "1.5x-4k 3840x2160 144 3/2"
)

measure_scaled_displays()
{
    local round display name size dpi scale
    command -v xrdb >/dev/null || die "xrdb is not installed (scripts/install-deps.sh installs it)"
    for display in "${SCALED_DISPLAYS[@]}"; do
        read -r name size dpi scale <<<"$display"
        note "scale $scale: $CPU_ROUNDS rounds of game and physical floor on a $size screen with Xft.dpi $dpi, ${RUN_SECONDS} s each"
        xvfb_stop
        xvfb_start "${size%x*}" "${size#*x}" "$BENCH_TMP" || die "$XVFB_ERROR"
        SERVER_PID=$XVFB_PID
        set_work_area "0,0,${size%x*},${size#*x}" || die "could not set _NET_WORKAREA on the root window"
        echo "Xft.dpi: $dpi" | timeout 10 xrdb -nocpp -load - || die "xrdb could not set Xft.dpi"
        for ((round = 1; round <= CPU_ROUNDS; round++)); do
            steady_round "game$name" "$GAME"
            steady_round "phys$name" "${PHYSICAL_FLOOR_COMMAND[@]}" --scale "$scale"
        done
    done
}

# The game under sway with one output of WAYLAND_OUTPUT's size and scale, against the Wayland floor
# doing the same device work there: each window coordinate that many buffer pixels each way, the
# photograph drawn that much larger, each disc 20 pixels across at scale 2. A whole scale, drawn at
# the output's resolution, is the game's own way on Wayland; and 3840x2160 at 2 is the large
# desktop the X11 rows measure too.
readonly WAYLAND_OUTPUT="3840x2160 2"

measure_wayland()
{
    local round size scale
    read -r size scale <<<"$WAYLAND_OUTPUT"
    note "Wayland: $CPU_ROUNDS rounds of game and Wayland floor under sway, one $size output at scale $scale, ${RUN_SECONDS} s each"
    xvfb_stop
    wl_user_init "$BENCH_TMP"
    # The programs, the photograph and the pictures, where the user the session runs as can read
    # them wherever the build and the sources lie.
    mkdir -p "$WL_HOME/pictures"
    cp "$GAME" "$WAYLAND_FLOOR" "$BACKGROUND" "$WL_HOME/"
    cp "$PICTURES"/*.jpg "$WL_HOME/pictures/"
    chmod 755 "$WL_HOME/pictures" "$WL_HOME/snowfall" "$WL_HOME/wayland_floor"
    chmod 644 "$WL_HOME/background.jpg" "$WL_HOME/pictures"/*.jpg
    sway_start "${size%x*}" "${size#*x}" "$scale" || die "$SWAY_ERROR"
    SERVER_PID=$SWAY_PID
    for ((round = 1; round <= CPU_ROUNDS; round++)); do
        # The game reads its pictures from its current folder: there, the copies.
        steady_round gamewl "${WL_SESSION[@]}" env -C "$WL_HOME/pictures" "$WL_HOME/snowfall"
        steady_round floorwl "${WL_SESSION[@]}" "$WL_HOME/wayland_floor" --decode "$WL_HOME/background.jpg" --scale "$scale"
    done
    sway_stop
}

check_setup()
{
    local tool file
    for tool in Xvfb xdpyinfo xprop timeout awk sort strace sway swaymsg setpriv; do
        command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh installs it)"
    done
    for file in "$GAME" "$FLOOR" "$PHYSICAL_FLOOR" "$WAYLAND_FLOOR" "$LAUNCH" "$TICK_BENCH"; do
        [[ -x "$file" ]] || die "$file is missing: build first (make build)"
    done
    [[ -f "$SHIM" ]] || die "$SHIM is missing: build first (make build)"
    [[ -f "$PICTURES/1.jpg" ]] || die "no player pictures in $PICTURES"
    [[ -f "$BACKGROUND" ]] || die "no background picture at $BACKGROUND"
}

# One steady-state run: CPU time of the program and of the display server (SERVER_PID) from
# second SETTLE_SECONDS to second RUN_SECONDS, scaled to exactly that span, the program's peak
# memory at the end and its wake-ups a second over that span. Appends "name program-s server-s
# sum-s peak-MiB wakeups/s" to steady.txt.
steady_round()
{
    local name=$1 start t1 t2 p1 p2 x1 x2 w1 w2 peak
    shift
    start_program "$name" "$PICTURES" "$@"
    start=$(now_us)
    sleep_until "$start" "$SETTLE_SECONDS"
    require_running
    t1=$(now_us)
    p1=$(cpu_ns "$PROGRAM_PID")
    x1=$(cpu_ns "$SERVER_PID")
    w1=$(sleeps "$PROGRAM_PID")
    sleep_until "$start" "$RUN_SECONDS"
    require_running
    t2=$(now_us)
    p2=$(cpu_ns "$PROGRAM_PID")
    x2=$(cpu_ns "$SERVER_PID")
    w2=$(sleeps "$PROGRAM_PID")
    peak=$(peak_kb "$PROGRAM_PID") || die "cannot read the peak memory of $name"
    stop_program
    [[ "$PROGRAM_STATUS" -eq 0 ]] || note "$name ended with code $PROGRAM_STATUS when asked to quit"
    awk -v name="$name" -v span="$((RUN_SECONDS - SETTLE_SECONDS))" -v us="$((t2 - t1))" \
        -v p="$((p2 - p1))" -v x="$((x2 - x1))" -v peak="$peak" -v w="$((w2 - w1))" 'BEGIN {
            scale = span * 1e6 / us
            printf "%s %.4f %.4f %.4f %.2f %.2f\n", name, p / 1e9 * scale, x / 1e9 * scale, (p + x) / 1e9 * scale, peak / 1024,
                w / (us / 1e6)
        }' | tee -a "$BENCH_TMP/steady.txt" \
        | awk '{ printf "bench:   %-6s program %.3f s, server %.3f s, peak %.1f MiB, %.1f wake-ups/s\n", $1, $2, $3, $5, $6 }' >&2
    sleep "$PAUSE_BETWEEN_RUNS"
}

# One start-up run through the launcher: from just before exec to the first present. Appends
# "name milliseconds" to startup.txt unless WARM_UP is set.
startup_round()
{
    local warm_up=$1 name=$2 frame start first runner=()
    shift 2
    frame="$BENCH_TMP/first-frame-$((PROGRAM_RUNS + 1))"
    # The "user" rounds (the game's, and the floor's as "user-floor") run as that user, who notes
    # the first frame in a folder of its own.
    if [[ "$name" == user* ]]; then
        runner=("${AS_ORDINARY_USER[@]}")
        frame="$BENCH_TMP/user/first-frame-$((PROGRAM_RUNS + 1))"
    fi
    start_program "$name" "$PICTURES" "${runner[@]}" "$LAUNCH" "$SHIM" "$frame" "$@"
    if ! wait_for_file "$frame" 15; then
        require_running
        die "$name put no frame on screen within 15 s"
    fi
    read -r start <"$PROGRAM_OUT" || die "the launcher wrote no start time for $name"
    read -r first <"$frame" || die "cannot read $frame"
    stop_program
    if [[ "$warm_up" != warm-up ]]; then
        awk -v name="$name" -v ns="$((first - start))" 'BEGIN { printf "%s %.2f\n", name, ns / 1e6 }' \
            | tee -a "$BENCH_TMP/startup.txt" | awk '{ printf "bench:   %-6s %.1f ms\n", $1, $2 }' >&2
    fi
    sleep "$PAUSE_BETWEEN_RUNS"
}

# One system-call count: strace follows every thread of the program from SETTLE_SECONDS on for
# SYSCALL_SECONDS. Appends "name calls-per-second" to syscalls.txt.
syscall_round()
{
    local name=$1 start trace="$BENCH_TMP/strace-$((PROGRAM_RUNS + 1)).txt" calls
    shift
    start_program "$name" "$PICTURES" "$@"
    start=$(now_us)
    sleep_until "$start" "$SETTLE_SECONDS"
    require_running
    # On SIGINT strace detaches and writes its summary; its own status is of no interest.
    timeout -s INT "$SYSCALL_SECONDS" strace -c -f -q -o "$trace" -p "$PROGRAM_PID" || true
    require_running
    stop_program
    calls=$(awk '$NF == "total" { print $4 }' "$trace")
    [[ -n "$calls" ]] || die "strace counted no system calls of $name"
    awk -v name="$name" -v calls="$calls" -v span="$SYSCALL_SECONDS" 'BEGIN { printf "%s %.1f\n", name, calls / span }' \
        | tee -a "$BENCH_TMP/syscalls.txt" | awk '{ printf "bench:   %-6s %.0f system calls a second\n", $1, $2 }' >&2
    sleep "$PAUSE_BETWEEN_RUNS"
}

measure_syscalls()
{
    local round
    note "system calls: $SYSCALL_ROUNDS rounds of game and floor, counted for ${SYSCALL_SECONDS} s each"
    for ((round = 1; round <= SYSCALL_ROUNDS; round++)); do
        syscall_round game "$GAME"
        syscall_round floor "${FLOOR_COMMAND[@]}"
    done
}

measure_steady_state()
{
    local round
    note "steady state: $CPU_ROUNDS rounds of game, floor and physical floor, ${RUN_SECONDS} s each"
    for ((round = 1; round <= CPU_ROUNDS; round++)); do
        steady_round game "$GAME"
        steady_round floor "${FLOOR_COMMAND[@]}"
        steady_round phys "${PHYSICAL_FLOOR_COMMAND[@]}"
    done
}

measure_startup()
{
    local round
    note "start-up: one warm-up, then $STARTUP_ROUNDS rounds of game and floor, as root and as an ordinary user"
    mkdir -p "$BENCH_TMP/user"
    chmod 711 "$BENCH_TMP"
    chmod 1777 "$BENCH_TMP/user"
    startup_round warm-up game "$GAME"
    startup_round warm-up floor "${FLOOR_COMMAND[@]}"
    startup_round warm-up user "$GAME"
    startup_round warm-up user-floor "${FLOOR_COMMAND[@]}"
    for ((round = 1; round <= STARTUP_ROUNDS; round++)); do
        startup_round counted game "$GAME"
        startup_round counted floor "${FLOOR_COMMAND[@]}"
        startup_round counted user "$GAME"
        startup_round counted user-floor "${FLOOR_COMMAND[@]}"
    done
}

# Runs tick_bench and flattens its JSON report into "benchmark key value" lines in ticks.txt.
run_tick_bench()
{
    note "tick_bench: $TICK_REPETITIONS repetitions, at least $TICK_MIN_TIME s each"
    (cd "$BENCH_TMP" && timeout 240 "$TICK_BENCH" --benchmark_repetitions="$TICK_REPETITIONS" \
        --benchmark_report_aggregates_only=true --benchmark_min_time="$TICK_MIN_TIME" \
        --benchmark_out="$BENCH_TMP/ticks.json" --benchmark_out_format=json) >&2 \
        || die "tick_bench failed"
    # Google Benchmark writes one key a line; only the benchmarks' entries are wanted.
    awk '/"benchmarks": \[/ { inside = 1; next }
        !inside { next }
        /^ *"name": / { name = $2; gsub(/[",]/, "", name); next }
        /^ *"[A-Za-z_]+": / && name != "" {
            key = $1; gsub(/[":]/, "", key)
            value = $0; sub(/^ *"[A-Za-z_]+": */, "", value); gsub(/^"|",?$|,$/, "", value)
            gsub(/ /, "_", value)
            print name, key, value
        }' "$BENCH_TMP/ticks.json" >"$BENCH_TMP/ticks.txt"
    if grep -q ' error_occurred true' "$BENCH_TMP/ticks.txt"; then
        die "tick_bench reported errors: $(awk '$2 == "error_message" { print $1 ": " $3 }' "$BENCH_TMP/ticks.txt")"
    fi
}

# The median aggregate of KEY for benchmark NAME.
tick_value()
{
    local name=$1 key=$2
    awk -v name="${name}_median" -v key="$key" '$1 == name && $2 == key { print $3; found = 1 } END { exit !found }' \
        "$BENCH_TMP/ticks.txt" || die "tick_bench reported no $key for $name"
}

describe_machine()
{
    local memory model
    memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
    model=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
    echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); commit: $(git -C "$BENCH_DIR" rev-parse --short HEAD 2>/dev/null || echo unknown);" \
        "machine: $(nproc) cores ($model), $memory memory; load average at start: $(cut -d ' ' -f 1-3 /proc/loadavg)."
}

# Prints the rows of program, SERVER ("X server", "compositor") and program + SERVER CPU of the
# rounds named GAME against those named FLOOR, those of the program named REFERENCE, with WHERE
# added to each row's label; the goals are PROGRAM_GOAL and SUM_GOAL times the floor (none for the
# program when empty).
cpu_rows()
{
    local server=$1 reference=$2 game_name=$3 floor_name=$4 where=$5 program_goal=$6 sum_goal=$7
    local column label goal game floor
    for column in 2 3 4; do
        case $column in
            2) label="program CPU" goal=$program_goal ;;
            3) label="$server CPU" goal="" ;;
            4) label="program + $server CPU" goal=$sum_goal ;;
        esac
        game=$(median_of "$BENCH_TMP/steady.txt" "$game_name" "$column")
        floor=$(median_of "$BENCH_TMP/steady.txt" "$floor_name" "$column")
        if [[ -n "$goal" ]]; then
            row "$label$where, s per ${CPU_SPAN} s (median of $CPU_ROUNDS); reference: $reference" \
                "$(fmt 3 "$game")" "$(fmt 3 "$floor")" "$(ratio "$game" "$floor")" \
                "≤ $goal × floor" "$(met "$game" "$(awk -v f="$floor" -v g="$goal" 'BEGIN { print g * f }')")"
        else
            row "$label$where, s per ${CPU_SPAN} s (median of $CPU_ROUNDS); reference: $reference" \
                "$(fmt 3 "$game")" "$(fmt 3 "$floor")" "$(ratio "$game" "$floor")" "none set" "–"
        fi
    done
}

# The Wayland rows: under sway, whose CPU time is the compositor's.
wayland_cpu_rows()
{
    local size scale
    read -r size scale <<<"$WAYLAND_OUTPUT"
    cpu_rows compositor "Wayland floor" gamewl floorwl " on Wayland (headless sway, pixman) at $size, scale $scale" "" 1.3
}

# Prints a table row; the cells are given in order.
row()
{
    local cells
    printf -v cells '%s | ' "$@"
    echo "| ${cells% | } |"
}

print_report()
{
    local steady="$BENCH_TMP/steady.txt" startup="$BENCH_TMP/startup.txt"
    local game floor

    echo
    echo "## snowfall benchmarks"
    echo
    cat "$BENCH_TMP/machine.txt"
    echo "References: for CPU, \`physical_floor --decode assets/background.jpg\` (plain Xlib and MIT-SHM: the same" \
        "window, wake-ups and background, the game's fifty discs moved and presented as the game presents them," \
        "nothing else); on Wayland, \`wayland_floor\` (plain libwayland-client and wl_shm buffers: the same" \
        "snowfall, presented as the game's Wayland presenter presents it); for wake-ups, system calls, memory and" \
        "start-up, \`floor --decode assets/background.jpg\`" \
        "(SDL2: the same window, wake-ups and background decode, one square drawn a wake). All decode before the" \
        "CPU count starts."
    echo
    row measure game "floor/reference" ratio goal "met?"
    row --- ---: ---: ---: --- ---
    cpu_rows "X server" "physical floor" game phys "" 1.5 1.2
    game=$(median_of "$steady" game 2)
    floor=$(median_of "$steady" phys 2)
    row "program CPU, % of one core; reference: physical floor" "$(percent "$game")" "$(percent "$floor")" "" "< 1 %" \
        "$(awk -v s="$game" -v span="$CPU_SPAN" 'BEGIN { print (s / span < 0.01 ? "yes" : "no") }')"
    cpu_rows "X server" "physical floor" game2x phys2x " at 3840x2160, scale 2" 1.5 1.2
    cpu_rows "X server" "physical floor" game1.5x phys1.5x " at 1920x1080, scale 1.5 (Xft.dpi 144)" "" 1.3
    cpu_rows "X server" "physical floor" game1.5x-4k phys1.5x-4k " at 3840x2160, scale 1.5 (Xft.dpi 144)" "" 1.3
    wayland_cpu_rows

    game=$(median_of "$steady" game 6)
    floor=$(median_of "$steady" floor 6)
    row "wake-ups a second (voluntary context switches, all threads; median of $CPU_ROUNDS)" "$(fmt 1 "$game")" \
        "$(fmt 1 "$floor")" "$(ratio "$game" "$floor")" "≤ 1.0 × floor" "$(met "$game" "$floor")"

    game=$(median_of "$BENCH_TMP/syscalls.txt" game 2)
    floor=$(median_of "$BENCH_TMP/syscalls.txt" floor 2)
    row "system calls a second, all threads (median of $SYSCALL_ROUNDS)" "$(fmt 0 "$game")" "$(fmt 0 "$floor")" \
        "$(ratio "$game" "$floor")" "≤ 1.2 × floor" "$(met "$game" "$(awk -v f="$floor" 'BEGIN { print 1.2 * f }')")"

    game=$(median_of "$steady" game 5)
    floor=$(median_of "$steady" floor 5)
    local limit
    limit=$(awk -v f="$floor" 'BEGIN { print 1.5 * f + 8 }')
    row "peak memory (VmHWM), MiB (median of $CPU_ROUNDS)" "$(fmt 1 "$game")" "$(fmt 1 "$floor")" \
        "$(ratio "$game" "$floor")" "≤ 1.5 × floor + 8 MiB = $(fmt 1 "$limit")" "$(met "$game" "$limit")"

    game=$(median_of "$startup" game 2)
    floor=$(median_of "$startup" floor 2)
    limit=$(awk -v f="$floor" 'BEGIN { print 1.5 * f }')
    row "process start to first frame, ms (median of $STARTUP_ROUNDS)" "$(fmt 1 "$game")" "$(fmt 1 "$floor")" \
        "$(ratio "$game" "$floor")" "≤ 1.5 × floor" "$(met "$game" "$limit")"
    local user user_floor
    user=$(median_of "$startup" user 2)
    user_floor=$(median_of "$startup" user-floor 2)
    limit=$(awk -v f="$user_floor" 'BEGIN { print 1.5 * f }')
    row "the same as an ordinary user without a session bus, ms; reference: the floor as that user" \
        "$(fmt 1 "$user")" "$(fmt 1 "$user_floor")" "$(ratio "$user" "$user_floor")" "≤ 1.5 × floor" "$(met "$user" "$limit")"

    local tick bare full
    tick=$(tick_value BM_SnowfallTick real_time)
    bare=$(tick_value BM_BareTick real_time)
    limit=$(awk -v b="$bare" 'BEGIN { print 2 * b }')
    row "snowfall tick (flakes move, paint, present), µs; reference: bare tick (same discs, plain loops)" \
        "$(fmt 1 "$tick")" "$(fmt 1 "$bare")" "$(ratio "$tick" "$bare")" \
        "≤ 2 × bare tick = $(fmt 1 "$limit") µs" "$(met "$tick" "$limit")"
    local counts tick_ir bare_ir
    counts=$("$BENCH_DIR/tick_instructions.sh" "$TICK_BENCH") || die "counting instructions per tick failed"
    read -r tick_ir bare_ir <<<"$counts"
    limit=$(awk -v b="$bare_ir" 'BEGIN { print 2 * b }')
    row "snowfall tick, instructions (callgrind, within the timed loop, long run less short run); reference: bare tick" \
        "$tick_ir" "$bare_ir" "$(ratio "$tick_ir" "$bare_ir")" "≤ 2 × bare tick = $(fmt 0 "$limit")" "$(met "$tick_ir" "$limit")"
    full=$(tick_value BM_FullRepaint/manual_time real_time)
    row "snowfall tick, µs; reference: full-window repaint" \
        "$(fmt 1 "$tick")" "$(fmt 1 "$full")" "$(ratio "$tick" "$full") (1/$(fmt 1 "$(awk -v t="$tick" -v f="$full" 'BEGIN { print f / t }')"))" \
        "none set" "–"

    local size smallest="" time per_mp mp kb
    for size in 100/h:75 640/h:480 1920/h:1080 4000/h:3000; do
        time=$(tick_value "BM_PictureTick/w:$size" real_time)
        per_mp=$(tick_value "BM_PictureTick/w:$size" us_per_MP)
        mp=$(tick_value "BM_PictureTick/w:$size" MP)
        kb=$(tick_value "BM_PictureTick/w:$size" file_kB)
        smallest=${smallest:-$time}
        row "picture tick ${size/\/h:/x} ($(awk -v v="$mp" 'BEGIN { printf "%.2g", v }') MP, $(fmt 0 "$kb") kB file), µs; reference: µs per MP" \
            "$(fmt 0 "$time")" "$(fmt 0 "$per_mp")" "$(ratio "$time" "$smallest") × the 100x75 time" "none set" "–"
    done
    echo
    echo "Headless timings are medians of $TICK_REPETITIONS repetitions on a 1024x738 work area. Measured" \
        "interleaved with ticks, tick_bench's full/tick ratio is $(fmt 1 "$(tick_value BM_FullRepaint/manual_time full_per_tick)")" \
        "(tick $(fmt 1 "$(tick_value BM_FullRepaint/manual_time tick_us)") µs); a tick presents" \
        "$(fmt 0 "$(tick_value BM_SnowfallTick px_per_tick)") pixels, a full repaint" \
        "$(fmt 0 "$(tick_value BM_FullRepaint/manual_time px_per_repaint)")."
}

fmt()
{
    awk -v digits="$1" -v value="$2" 'BEGIN { printf "%.*f\n", digits, value }'
}

ratio()
{
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f\n", a / b; else print "n/a" }'
}

percent()
{
    awk -v s="$1" -v span="$CPU_SPAN" 'BEGIN { printf "%.2f %%\n", s / span * 100 }'
}

met()
{
    awk -v value="$1" -v limit="$2" 'BEGIN { print (value <= limit ? "yes" : "no") }'
}

main()
{
    check_setup
    bench_init
    describe_machine >"$BENCH_TMP/machine.txt"
    start_xvfb
    SERVER_PID=$XVFB_PID
    set_work_area "$WORK_AREA" || die "could not set _NET_WORKAREA on the root window"
    note "Xvfb on $XVFB_DISPLAY (pid $XVFB_PID), work area $WORK_AREA"
    measure_steady_state
    measure_syscalls
    measure_startup
    measure_scaled_displays
    measure_wayland
    run_tick_bench
    print_report | tee "$BUILD/bench/results.md"
    bash "$BENCH_DIR/photos.sh" "$BUILD" | tee -a "$BUILD/bench/results.md"
    (cd "$BENCH_TMP" && "$BUILD/bench/soak") | tee -a "$BUILD/bench/results.md"
}

# Sourced, it only defines its functions: `source bench/run.sh build; check_setup; bench_init;
# measure_wayland; wayland_cpu_rows` measures one part alone.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    main
fi
