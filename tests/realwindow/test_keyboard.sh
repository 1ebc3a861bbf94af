#!/usr/bin/env bash
# Steering with the keyboard. The exit button has the focus at the start, so Escape does nothing
# and the first arrow key only moves the focus to the key box; from then on each arrow key moves
# the player picture 20 pixels, kept within its bounds, and Escape ends the game.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Steps after the focus has reached the key box: the key, how often it is pressed, and where the
# picture's top-left corner must end up. The long runs go past each bound.
readonly STEPS=(
    "Left 1 680 450"
    "Right 2 720 450"
    "Down 1 720 470"
    "Up 1 720 450"
    "Left 40 0 450"
    "Up 30 0 30"
    "Right 50 730 30"
    "Down 30 730 530"
)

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

# Waits until the player picture's top-left corner is at LEFT,TOP; the game moves it at its next
# tick, so a few screenshots may come too early. The top is allowed two pixels: in two of the
# pictures the deep blue starts a row or two below the picture's edge.
wait_for_player_at()
{
    local left=$1 top=$2 name=$3 tries shot box x y width
    for ((tries = 25; tries > 0; tries--)); do
        shot=$(screenshot "$name")
        box=$(player_box "$shot")
        read -r x y width <<<"${box:-none 0 0}"
        if [[ "$x" == "$left" && "$y" -ge "$top" && "$y" -le $((top + 2)) && "$width" -eq 75 ]]; then
            return 0
        fi
        sleep 0.2
    done
    fail "the player picture is not at $left,$top after $name (last seen: ${box:-nowhere})"
}

# Checks that the picture stays at LEFT,TOP through a second's worth of ticks.
expect_player_stays()
{
    local left=$1 top=$2 name=$3 shot box x y
    sleep 1
    shot=$(screenshot "$name")
    box=$(player_box "$shot")
    read -r x y _ <<<"${box:-none 0 0}"
    if [[ "$x" != "$left" || "$y" -lt "$top" || "$y" -gt $((top + 2)) ]]; then
        fail "the player picture moved to ${box:-nowhere} after $name, it should have stayed at $left,$top"
    fi
}

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
start_game "$dir"
wait_for_player_at 700 450 start

press_keys Escape
expect_still_running "Escape with the exit button focused"

press_keys Left
expect_player_stays 700 450 first-left

for step in "${STEPS[@]}"; do
    read -r key count left top <<<"$step"
    keys=()
    for ((i = 0; i < count; i++)); do
        keys+=("$key")
    done
    press_keys "${keys[@]}"
    wait_for_player_at "$left" "$top" "$key-x$count"
done

press_keys Escape
expect_clean_exit "Escape with the key box focused"
