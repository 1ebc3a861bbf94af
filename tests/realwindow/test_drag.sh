#!/usr/bin/env bash
# A drag of the player picture owns the mouse: a right or middle press during it, over the
# background that would otherwise end the game, does nothing, and the game goes on. Each press gets
# a game of its own; each game is then left with Enter, which the exit button still takes.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Where the drag starts (inside the player picture at its start place, 700,450) and where the
# pointer goes to press the other button (a point of the background).
readonly PLAYER_X=737 PLAYER_Y=478
readonly AWAY_X=300 AWAY_Y=600
# The other button's press during the drag, as xdotool commands.
readonly PRESSES=(
    "click 3"
    "click 2"
    "mousedown 2"
)

# Pictures of one plain colour, so that any pure white near the player picture is a flake.
plain_pictures()
{
    local dir name
    dir=$(mktemp -d "$RW_TMP/run.XXXXXX")
    for name in 1.jpg 2.jpg 3.jpg; do
        convert -size 100x75 xc:'#805030' "$dir/$name" || fail "cannot make $name"
    done
    echo "$dir"
}

# Starts the drag on the player picture at a moment when no flake is over it (a press on a flake
# would not start one).
start_drag()
{
    wait_until "$RW_PATIENCE" drag_started "$1" || fail "a flake stayed over the player picture for $RW_PATIENCE s"
}

drag_started()
{
    local shot
    shot=$(screenshot "$1-before-drag")
    no_flake_near "$shot" "$PLAYER_X" "$PLAYER_Y" || return 1
    timeout 10 xdotool mousemove --sync "$PLAYER_X" "$PLAYER_Y" mousedown 1 \
        mousemove --sync "$AWAY_X" "$AWAY_Y" || fail "xdotool could not start the drag"
}

start_xvfb
dir=$(plain_pictures)
for i in "${!PRESSES[@]}"; do
    press=${PRESSES[$i]}
    start_game "$dir"
    sleep 0.5 # the first ticks put the player picture at its start place and load the pictures
    start_drag "$i"
    read -ra command <<<"$press"
    timeout 10 xdotool "${command[@]}" || fail "xdotool could not do: $press"
    expect_still_running "$press during a drag"
    screenshot "$i-after-press" >/dev/null
    timeout 10 xdotool mouseup 1 || fail "xdotool could not release the left button"
    if [[ "${command[0]}" == mousedown ]]; then
        timeout 10 xdotool mouseup "${command[1]}" || fail "xdotool could not release button ${command[1]}"
    fi
    expect_still_running "the end of the drag after $press"
    press_keys Return
    expect_clean_exit "Enter after a drag with $press"
done
