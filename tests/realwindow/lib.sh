# shellcheck shell=bash
# Helpers for the real-window tests, sourced by each test_*.sh: a private Xvfb with the work area a
# desktop panel would leave, the game started in it, screenshots, and measurements on their pixels.
#
# A test script calls rw_init with its arguments first. Every wait here has a bound, so a program
# that hangs fails its test instead of stalling the whole run, and an EXIT trap takes the game and
# the X server down however the script ends.
#
# A busy machine can stretch any span of real time, so no check here depends on one. Waits are for
# something the user would see, and they are generous: they only bound how long a failing test
# takes. That something does NOT happen is never concluded from a quiet moment; it is checked once
# the game has visibly handled everything sent to it before (see expect_still_running).

# The X server and the process checks are shared with the benchmarks.
# shellcheck source=SCRIPTDIR/../../scripts/xvfb_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb_lib.sh"

# The screen and the work area the tests give the game: a 30-pixel panel along the bottom.
readonly RW_SCREEN_WIDTH=1024
readonly RW_SCREEN_HEIGHT=768
readonly RW_WORKAREA_HEIGHT=738
# The window's rows below the hit message, the exit button and the key box: there the window
# shows only the background, the flakes, the player picture and the error box.
readonly RW_PLAYFIELD="1024x698+0+40"
# How long a wait for something the user should see may take before the test fails, in seconds.
readonly RW_PATIENCE=60

RW_TEST_NAME=""
RW_GAME=""
RW_PICTURES=""
RW_TMP=""
RW_SHOTS=""
RW_GAME_PID=""
# A command that runs the game in its stead (as another user, say); empty to run it directly.
RW_GAME_PREFIX=()
RW_GAME_RUN=0
RW_GAME_WINDOW=""
RW_EXIT_CODE=""
RW_WM_PID=""
RW_GEOMETRY=""
RW_SHOT=""
# What the last look for the player picture saw, for failure messages.
RW_PLAYER_SEEN=""

# Reports a failed check and ends the test. Screenshots and the game's error output are where a
# failure is understood, so the message says where they are.
fail()
{
    echo "FAIL ${RW_TEST_NAME}: $*" >&2
    if [[ -n "$RW_SHOTS" ]]; then
        echo "  screenshots: $RW_SHOTS" >&2
    fi
    local err="$RW_TMP/game-$RW_GAME_RUN.err"
    if [[ "$RW_GAME_RUN" -gt 0 && -s "$err" ]]; then
        echo "  the game's standard error (last lines):" >&2
        tail -n 5 "$err" | sed 's/^/    /' >&2
    fi
    exit 1
}

note()
{
    echo "${RW_TEST_NAME}: $*" >&2
}

# Checks the tools and arguments, and makes the scratch folder and the screenshot folder. The
# screenshots go next to the binary, in the build folder, so that the latest run of each test can
# be looked at afterwards; SNOWFALL_SCREENSHOTS puts them elsewhere.
rw_init()
{
    RW_TEST_NAME=$(basename "$0" .sh)
    if [[ $# -ne 2 ]]; then
        echo "usage: $0 <snowfall binary> <pictures folder>" >&2
        exit 2
    fi
    RW_GAME=$(realpath "$1")
    RW_PICTURES=$(realpath "$2")
    [[ -x "$RW_GAME" ]] || fail "no program at $RW_GAME"
    [[ -d "$RW_PICTURES" ]] || fail "no pictures folder at $RW_PICTURES"
    local tool
    for tool in Xvfb xdpyinfo xprop xwininfo xdotool import convert timeout; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
    done

    RW_TMP=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-realwindow.XXXXXX")
    trap rw_cleanup EXIT
    trap 'exit 130' INT TERM

    local shots_root="${SNOWFALL_SCREENSHOTS:-$(dirname "$RW_GAME")/realwindow-screenshots}"
    RW_SHOTS="$shots_root/$RW_TEST_NAME"
    rm -rf "$RW_SHOTS"
    mkdir -p "$RW_SHOTS"
}

rw_cleanup()
{
    local status=$?
    stop_game
    stop_window_manager
    xvfb_stop
    if [[ -n "$RW_TMP" ]]; then
        rm -rf "$RW_TMP"
    fi
    exit "$status"
}

# Starts the test screen's Xvfb on a free display and makes it look like a desktop. Arguments, if
# any, give the server's screens (Xvfb's -screen options) instead of one 24-bit screen.
start_xvfb()
{
    xvfb_start "$RW_SCREEN_WIDTH" "$RW_SCREEN_HEIGHT" "$RW_TMP" "$@" || fail "$XVFB_ERROR"
    prepare_desktop
}

# Makes the bare Xvfb look like a desktop to the game. There is no panel; the work area a panel's
# window manager would publish makes the game fit its window into the space above one. And a
# window manager interns _MOTIF_WM_HINTS, the atom through which a program asks for a window
# without a frame; SDL only sets that property if the atom already exists, so one is made here,
# by setting a property of that name and removing it again (atoms outlive their properties).
prepare_desktop()
{
    set_work_area "0,0,$RW_SCREEN_WIDTH,$RW_WORKAREA_HEIGHT" \
        || fail "could not set _NET_WORKAREA on the root window"
    if ! timeout 10 xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0; then
        fail "could not make the _MOTIF_WM_HINTS atom"
    fi
    timeout 10 xprop -root -remove _MOTIF_WM_HINTS || fail "could not remove the root's _MOTIF_WM_HINTS"
}

# Makes a fresh folder holding the named pictures from the pictures folder and prints its path.
# The game reads its pictures from its current folder, so each run gets its own.
picture_folder()
{
    local dir name
    dir=$(mktemp -d "$RW_TMP/run.XXXXXX")
    for name in "$@"; do
        cp "$RW_PICTURES/$name" "$dir/" || fail "cannot copy $name"
    done
    echo "$dir"
}

# Runs the command given until it succeeds, for at most SECONDS; false if it never did. The command
# runs in this shell, so it may set variables for the caller.
wait_until()
{
    local seconds=$1 deadline
    shift
    deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# Starts the game with FOLDER as its current folder, waits for its window and for the window to be
# painted, and keeps the process id and window id.
start_game()
{
    launch_game "$1"
    wait_for_paint
}

# Starts the game as start_game does, but waits only for its window: the screenshots' playfield
# need not be where the window is.
launch_game()
{
    local dir=$1
    next_game_run
    # The subshell execs the game, so $! is the game's own process id.
    (cd "$dir" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && exec "${RW_GAME_PREFIX[@]}" "$RW_GAME") \
        >"$RW_TMP/game-$RW_GAME_RUN.out" 2>"$RW_TMP/game-$RW_GAME_RUN.err" &
    RW_GAME_PID=$!
    wait_for_window
}

# Counts a new run of the game. A test that starts the game its own way calls this first, then
# keeps the game's process id in RW_GAME_PID and calls wait_for_game_on_screen.
next_game_run()
{
    RW_GAME_RUN=$((RW_GAME_RUN + 1))
    RW_EXIT_CODE=""
}

wait_for_game_on_screen()
{
    wait_for_window
    wait_for_paint
}

wait_for_window()
{
    wait_until "$RW_PATIENCE" game_window_shown \
        || fail "no window of the game appeared within $RW_PATIENCE s"
}

wait_for_paint()
{
    wait_until "$RW_PATIENCE" game_window_painted \
        || fail "the game's window stayed dark for $RW_PATIENCE s: the background was not drawn"
}

game_window_shown()
{
    local ids
    pid_running "$RW_GAME_PID" || fail "the game ended before it showed a window"
    ids=$(timeout 10 xdotool search --onlyvisible --pid "$RW_GAME_PID" 2>/dev/null) || return 1
    # shellcheck disable=SC2034 # The test scripts read it.
    RW_GAME_WINDOW=$(head -n 1 <<<"$ids")
}

# A mapped window is black until the game first paints it; the background picture is not.
game_window_painted()
{
    local shot mean
    pid_running "$RW_GAME_PID" || fail "the game ended before it painted its window"
    shot=$(screenshot startup)
    mean=$(convert "$shot" -crop "$RW_PLAYFIELD" +repage -colorspace gray \
        -format '%[fx:round(mean*100)]' info:)
    [[ "$mean" -gt 10 ]]
}

# Ends the game if it still runs: the tests end their runs through the game's own ways out, so
# this is for failures and for the cleanup.
stop_game()
{
    if [[ -z "$RW_GAME_PID" ]]; then
        return 0
    fi
    kill "$RW_GAME_PID" 2>/dev/null || true
    wait_for_pid_gone "$RW_GAME_PID" 3 || kill -KILL "$RW_GAME_PID" 2>/dev/null || true
    wait "$RW_GAME_PID" 2>/dev/null || true
    RW_GAME_PID=""
}

# Waits up to SECONDS for the game to end and keeps its exit code in RW_EXIT_CODE. Only this shell
# can collect the code, so callers must not run this in a $(...) subshell.
wait_for_exit()
{
    local seconds=$1
    if ! wait_for_pid_gone "$RW_GAME_PID" "$seconds"; then
        return 1
    fi
    RW_EXIT_CODE=0
    wait "$RW_GAME_PID" || RW_EXIT_CODE=$?
    RW_GAME_PID=""
}

# Checks that the game ends with code 0 after WHAT.
expect_clean_exit()
{
    local what=$1
    wait_for_exit "$RW_PATIENCE" || fail "the game still runs $RW_PATIENCE s after $what"
    [[ "$RW_EXIT_CODE" -eq 0 ]] || fail "the game ended with code $RW_EXIT_CODE after $what, not 0"
}

# Checks that the game did not end on the input sent before, WHAT. Waiting a while would prove
# nothing on a slow machine, so this waits for proof that the game has handled that input: the
# game reads all waiting input before it handles a timer tick, and each snowfall tick moves the
# flakes. Of the fresh frames of snow, the first may have been on its way already and the second
# may show a tick handled together with the input, so the third comes after the input's effects.
expect_still_running()
{
    local what=$1 region=${2:-$RW_PLAYFIELD} reference frame
    reference=$(screenshot frame-0)
    for frame in 1 2 3; do
        wait_until "$RW_PATIENCE" new_frame_since "$reference" "frame-$frame" "$what" "$region" \
            || fail "the snow stood still for $RW_PATIENCE s after $what"
        reference=$RW_SHOT
    done
    if wait_for_exit 0; then
        fail "the game ended (code $RW_EXIT_CODE) after $what"
    fi
}

# True once a screenshot, kept in RW_SHOT, shows the flakes moved since the REFERENCE screenshot.
new_frame_since()
{
    local reference=$1 name=$2 what=$3 region=${4:-$RW_PLAYFIELD}
    if wait_for_exit 0; then
        fail "the game ended (code $RW_EXIT_CODE) after $what"
    fi
    RW_SHOT=$(screenshot "$name")
    [[ $(white_changes "$reference" "$RW_SHOT" "$region") -ge 20 ]]
}

# Takes a screenshot of the whole screen into the screenshot folder and prints its path. A later
# shot with the same name replaces the earlier one, which keeps polling loops from piling files up.
screenshot()
{
    local file="$RW_SHOTS/$1.png"
    timeout 30 import -display "$XVFB_DISPLAY" -window root "$file" 2>"$RW_TMP/import.err" \
        || fail "screenshot $1 failed: $(cat "$RW_TMP/import.err")"
    echo "$file"
}

# Prints "count left top right bottom" of the pixels whose CHANNEL exceeds OTHER channel by more
# than PERCENT of the full range, in the REGION (a WxH+X+Y geometry) of FILE. The box is in screen
# coordinates, right and bottom exclusive; with no such pixel only "0" is printed. Channel
# arithmetic rather than -fx keeps this fast enough to poll with.
channel_excess()
{
    local file=$1 region=$2 channel=$3 other=$4 percent=$5
    local stats
    stats=$(convert "$file" -crop "$region" +repage \
        \( -clone 0 -channel "$channel" -separate +channel \) \
        \( -clone 0 -channel "$other" -separate +channel \) -delete 0 \
        -compose minus_src -composite -threshold "$percent%" \
        -format '%[fx:round(mean*w*h)] %@' info: 2>/dev/null)
    print_box "$region" "$stats"
}

# Prints "count left top right bottom" of the pixels of exactly COLOUR in REGION of FILE, as
# channel_excess does.
colour_box()
{
    local file=$1 region=$2 colour=$3
    local stats
    stats=$(convert "$file" -crop "$region" +repage \
        -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format '%[fx:round(mean*w*h)] %@' info: 2>/dev/null)
    print_box "$region" "$stats"
}

# Turns ImageMagick's "count WxH+X+Y", relative to REGION, into "count left top right bottom" in
# screen coordinates.
print_box()
{
    local region=$1 stats=$2
    local count=${stats%% *} box=${stats#* }
    [[ "$count" =~ ^[0-9]+$ ]] || fail "could not measure region $region of a screenshot"
    if [[ "$count" -eq 0 ]]; then
        echo 0
        return 0
    fi
    local rx ry w h x y
    IFS='x+' read -r _ _ rx ry <<<"$region"
    IFS='x+' read -r w h x y <<<"$box"
    echo "$count $((rx + x)) $((ry + y)) $((rx + x + w)) $((ry + y + h))"
}

# The face colour of the error box; nothing in the forest has it, and below the row of controls
# at the top of the window only the box does.
readonly BOX_FACE="#ECE9D8"

# Prints "left top right bottom" of the error box's face in FILE, or nothing when no box is shown.
# A box is a large area of its face colour: a few stray pixels of it are not one.
box_in()
{
    local count left top right bottom
    read -r count left top right bottom <<<"$(colour_box "$1" "$RW_PLAYFIELD" "$BOX_FACE")"
    if [[ "$count" -gt 5000 ]]; then
        echo "$left $top $right $bottom"
    fi
}

# Prints "left top width" of the player picture in FILE, or nothing if it is not found. The sky
# behind the figure in all three pictures is a much deeper blue than anything in the forest, and it
# reaches the picture's top and both sides; a flake over part of an edge does not move the box.
player_box()
{
    local stats count left top right
    stats=$(channel_excess "$1" "1024x${RW_WORKAREA_HEIGHT}+0+0" B R 40)
    read -r count left top right _ <<<"$stats"
    if [[ "$count" -gt 300 ]]; then
        echo "$left $top $((right - left))"
    fi
}

# True if the screenshot NAME, taken now, shows the player picture's top-left corner at LEFT,TOP;
# keeps what it saw in RW_PLAYER_SEEN. The top is allowed two pixels: in two of the pictures the
# deep blue starts a row or two below the picture's edge.
player_at()
{
    local left=$1 top=$2 name=$3 x y width
    RW_PLAYER_SEEN=$(player_box "$(screenshot "$name")")
    read -r x y width <<<"${RW_PLAYER_SEEN:-none 0 0}"
    [[ "$x" == "$left" && "$y" -ge "$top" && "$y" -le $((top + 2)) && "$width" -eq 75 ]]
}

# Waits until the player picture is at LEFT,TOP; the game moves it at its next tick, so a few
# screenshots may come too early.
wait_for_player_at()
{
    local left=$1 top=$2 name=$3
    wait_until "$RW_PATIENCE" player_at_while_running "$left" "$top" "$name" \
        || fail "the player picture is not at $left,$top after $name (last seen: ${RW_PLAYER_SEEN:-nowhere})"
}

player_at_while_running()
{
    pid_running "$RW_GAME_PID" || fail "the game ended before the player picture reached $1,$2 ($3)"
    player_at "$@"
}

# Prints how many pixels in REGION of FILE are pure white.
white_count()
{
    local stats
    stats=$(colour_box "$1" "$2" white)
    echo "${stats%% *}"
}

# Prints how many separate white discs of SIZE pixels (10 unless given) REGION of FILE shows: white
# blobs whose bounding box is SIZE x SIZE and whose area is about that of a circle of that size
# (78.5 for 10). Flakes that overlap each other or the region's edge are not counted.
disc_count()
{
    local size=${3:-10}
    convert "$1" -crop "$2" +repage -fill black +opaque white \
        -define connected-components:verbose=true -connected-components 8 null: \
        | awk -v box="${size}x${size}+" -v area="$((size * size))" \
            'index($2, box) == 1 && $4 >= 0.6 * area && $4 <= area && $5 != "srgb(0,0,0)" { n++ } END { print n + 0 }'
}

# Prints how many pixels of REGION are pure white in one of the files A and B but not in the other;
# an optional EXCLUDE rectangle "left,top right,bottom" in screen coordinates is left out.
white_changes()
{
    local a=$1 b=$2 region=$3 exclude=${4:-}
    local rx ry draw=()
    IFS='x+' read -r _ _ rx ry <<<"$region"
    if [[ -n "$exclude" ]]; then
        local x0 y0 x1 y1
        IFS=', ' read -r x0 y0 x1 y1 <<<"$exclude"
        draw=(-fill black -draw "rectangle $((x0 - rx)),$((y0 - ry)) $((x1 - rx)),$((y1 - ry))")
    fi
    convert "$a" "$b" -crop "$region" +repage -fill black +opaque white \
        -compose difference -composite "${draw[@]}" -format '%[fx:round(mean*w*h)]' info:
}

# True if no flake is at or just above the point X,Y in FILE. Flakes fall up to about ten pixels a
# tick, so a flake well above the point could still reach it before a click lands.
no_flake_near()
{
    local file=$1 x=$2 y=$3 count
    count=$(white_count "$file" "41x71+$((x - 20))+$((y - 55))") || fail "could not measure around $x,$y"
    [[ "$count" -eq 0 ]]
}

# Presses the background at the first of the POINTS ("x y") where no flake is, until the game ends;
# keeps its exit code in RW_EXIT_CODE. A press on a flake does nothing, so when the game goes on
# (a flake may fall onto the point between the screenshot and the press on a slow machine) the
# next free point is pressed.
press_background_to_exit()
{
    local round point x y shot
    for ((round = 0; round < 5; round++)); do
        for point in "$@"; do
            read -r x y <<<"$point"
            shot=$(screenshot before-press)
            no_flake_near "$shot" "$x" "$y" || continue
            click_at "$x" "$y"
            wait_for_exit 20 && return 0
            note "the press at $x,$y did not end the game (a flake may have reached it); trying another point"
        done
    done
    fail "presses on the background did not end the game"
}

# Sets the desktop's X resources to Xft.dpi DPI, as a desktop's settings daemon does.
set_dpi()
{
    echo "Xft.dpi: $1" | timeout 10 xrdb -nocpp -load - || fail "xrdb could not set Xft.dpi to $1"
}

# Prints "left top width" of the player picture in REGION of a screenshot NAME taken now (the deep
# blue sky behind the figure, as player_box finds it in the playfield), or nothing if it is not
# found.
scaled_player_box()
{
    local count left top right
    read -r count left top right _ <<<"$(channel_excess "$(screenshot "$1")" "$2" B R 40)"
    if [[ "$count" -gt 1200 ]]; then
        echo "$left $top $((right - left))"
    fi
}

# Clicks the left mouse button at X,Y of the screen.
click_at()
{
    timeout 30 xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool could not click at $1,$2"
}

# Presses and releases the named keys in turn.
press_keys()
{
    timeout 30 xdotool key --delay 20 "$@" || fail "xdotool could not press $*"
}

# Starts openbox on the private display and waits until it manages the screen (it names itself on
# the root window then).
start_window_manager()
{
    local tries
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/install-deps.sh installs it)"
    openbox >"$RW_TMP/openbox.log" 2>&1 &
    RW_WM_PID=$!
    for ((tries = 100; tries > 0; tries--)); do
        pid_running "$RW_WM_PID" || fail "openbox ended at once: $(tail -n 3 "$RW_TMP/openbox.log")"
        if timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        sleep 0.1
    done
    fail "openbox did not take the screen within 10 s"
}

stop_window_manager()
{
    if [[ -z "$RW_WM_PID" ]]; then
        return 0
    fi
    kill "$RW_WM_PID" 2>/dev/null || true
    wait_for_pid_gone "$RW_WM_PID" 3 || kill -KILL "$RW_WM_PID" 2>/dev/null || true
    wait "$RW_WM_PID" 2>/dev/null || true
    RW_WM_PID=""
}

# Prints where the game window lies on the screen, as "x,y wxh".
window_geometry()
{
    local info
    info=$(timeout 5 xwininfo -id "$RW_GAME_WINDOW")
    printf '%s,%s %sx%s\n' \
        "$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")" \
        "$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")" \
        "$(awk '/Width:/ { print $2 }' <<<"$info")" \
        "$(awk '/Height:/ { print $2 }' <<<"$info")"
}

# Waits up to 5 s for the game window to lie at GEOMETRY ("x,y wxh"), and fails saying WHY it
# should.
expect_geometry()
{
    local want=$1 why=$2
    wait_until "$RW_PATIENCE" window_at "$want" || fail "the window lies at $RW_GEOMETRY, not at $want, $why"
}

# True if the window lies at GEOMETRY ("x,y wxh"); keeps where it lies in RW_GEOMETRY.
window_at()
{
    RW_GEOMETRY=$(window_geometry)
    [[ "$RW_GEOMETRY" == "$1" ]]
}
