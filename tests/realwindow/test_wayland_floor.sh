#!/usr/bin/env bash
# The benchmarks' Wayland floor (bench/wayland_floor, named by SNOWFALL_WAYLAND_FLOOR) under a real
# compositor, headless sway: it has to show what the game shows there, or the game's CPU time on
# Wayland is measured against less work than its own. On an output of 1024x768 window coordinates
# at scales 1 and 2: the photograph over the output, drawn at the output's scale from the top left,
# with fifty white discs of 10 window coordinates drawn at the output's resolution, that fall and
# leave no trail. It ends with 0 on the compositor's close and on SIGTERM, and with 1, in one line
# on standard error, where there is no compositor.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=SCRIPTDIR/../../scripts/sway_lib.sh
source "$(dirname "$0")/../../scripts/sway_lib.sh"
rw_init "$@"

[[ -x "${SNOWFALL_WAYLAND_FLOOR:-}" ]] || fail "SNOWFALL_WAYLAND_FLOOR does not name the wayland_floor program"
for tool in sway swaymsg grim setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
readonly PHOTO="$RW_PICTURES/../assets/background.jpg"
[[ -f "$PHOTO" ]] || fail "no background photograph at $PHOTO"
# The mean difference, in percent, between the screen and the photograph above which the screen
# does not show the photograph: the discs stay well below it, a screen of one colour is far above.
readonly PHOTO_MISMATCH=4

wl_user_init "$RW_TMP"
# The floor and its photograph, where the user can read them.
cp "$SNOWFALL_WAYLAND_FLOOR" "$PHOTO" "$WL_HOME/"
chmod 755 "$WL_HOME/wayland_floor"
chmod 644 "$WL_HOME/background.jpg"

floor_cleanup()
{
    local status=$?
    stop_game
    sway_stop
    set +e
    (exit "$status")
    rw_cleanup
}
trap floor_cleanup EXIT

start_floor()
{
    next_game_run
    (exec "${WL_SESSION[@]}" "$WL_HOME/wayland_floor" --decode "$WL_HOME/background.jpg" "$@") \
        >"$RW_TMP/game-$RW_GAME_RUN.out" 2>"$RW_TMP/game-$RW_GAME_RUN.err" &
    RW_GAME_PID=$!
}

# Takes screenshot NAME, keeps its path in RW_SHOT, and fails if the floor has ended.
floor_screenshot()
{
    wait_for_exit 0 && fail "the floor ended (code $RW_EXIT_CODE) while it was looked at"
    RW_SHOT="$RW_SHOTS/$1.png"
    sway_screenshot "$RW_SHOT" || fail "grim could not take screenshot $1"
}

# Prints the mean difference, in percent, between screenshot FILE and the photograph drawn at
# SCALE from the top left, each of its pixels made SCALE x SCALE.
photo_difference()
{
    convert "$1" \( "$PHOTO" -sample "$(($2 * 100))%" \) -compose difference -composite -colorspace gray \
        -format '%[fx:round(mean*100)]' info:
}

photo_shown()
{
    floor_screenshot "photo-$1"
    [[ $(photo_difference "$RW_SHOT" "$1") -lt $PHOTO_MISMATCH ]]
}

# True once a screenshot NAME, kept in RW_SHOT, shows the discs moved since the REFERENCE one.
snow_moved()
{
    local reference=$1 region=$2 name=$3
    floor_screenshot "moved-$name"
    [[ $(white_changes "$reference" "$RW_SHOT" "$region") -ge 20 ]]
}

# Prints how many white pixels of FILE differ from what the same screen shows with each 2x2 block
# of pixels made one: none where the compositor enlarged discs drawn at scale 1, many along the
# edges of discs drawn at the output's resolution.
white_finer_than_two()
{
    convert "$1" -fill black +opaque white \( +clone -sample 50% -sample 200% \) \
        -compose difference -composite -format '%[fx:round(mean*w*h)]' info:
}

for scale in 1 2; do
    note "scale $scale"
    sway_start $((1024 * scale)) $((768 * scale)) "$scale" || fail "$SWAY_ERROR"
    region="$((1024 * scale))x$((768 * scale))+0+0"
    start_floor --scale "$scale"
    wait_until "$RW_PATIENCE" photo_shown "$scale" \
        || fail "the screen ($RW_SHOT) does not show the photograph at scale $scale after $RW_PATIENCE s: it differs by $(photo_difference "$RW_SHOT" "$scale") %"

    # Two moves of the discs on: old places that were not restored would show as more white.
    for move in 1 2; do
        shot=$RW_SHOT
        wait_until "$RW_PATIENCE" snow_moved "$shot" "$region" "$scale-$move" \
            || fail "the discs did not move for $RW_PATIENCE s at scale $scale"
    done
    shot=$RW_SHOT
    discs=$(disc_count "$shot" "$region" $((10 * scale)))
    white=$(white_count "$shot" "$region")
    note "$discs separate discs, $white white pixels"
    [[ "$discs" -ge 20 ]] || fail "only $discs separate white discs of $((10 * scale)) pixels on screen at scale $scale"
    [[ "$white" -le $((5000 * scale * scale)) ]] \
        || fail "$white white pixels at scale $scale: more than fifty discs cover, the old places were not restored"
    if [[ $scale -eq 2 ]]; then
        fine=$(white_finer_than_two "$shot")
        note "white pixels of detail finer than two: $fine"
        [[ "$fine" -gt 100 ]] || fail "at scale 2 the discs show no detail finer than two pixels ($fine): the compositor enlarged them"
        kill "$RW_GAME_PID"
        expect_clean_exit SIGTERM
    else
        sway_msg "[pid=$RW_GAME_PID] kill" >/dev/null || fail "swaymsg could not close the floor's window"
        expect_clean_exit "the compositor's close"
    fi
    sway_stop
done

note "no compositor"
WL_SESSION=("${WL_AS_USER[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$WL_RUNTIME_DIR" WAYLAND_DISPLAY=wayland-none)
start_floor
wait_for_exit "$RW_PATIENCE" || fail "the floor still runs $RW_PATIENCE s after it was started without a compositor"
[[ "$RW_EXIT_CODE" -eq 1 ]] || fail "without a compositor the floor ended with code $RW_EXIT_CODE, not 1"
err="$RW_TMP/game-$RW_GAME_RUN.err"
if [[ $(wc -l <"$err") -ne 1 ]] || ! grep -q '^wayland_floor: cannot connect to a Wayland compositor' "$err"; then
    fail "without a compositor the floor did not say so in one line: $(cat "$err")"
fi

note "passed"
