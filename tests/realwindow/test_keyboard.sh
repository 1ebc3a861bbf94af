#!/usr/bin/env bash
# Steering with the keyboard. The exit button has the focus at the start, so Escape does nothing
# and the first arrow key only moves the focus to the key box; from then on each arrow key moves
# the player picture 20 pixels, kept within its bounds, and Escape ends the game.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Steps after the focus has reached the key box: the key, how often it is pressed, and where the
# picture's top-left corner must end up. The long runs go past each bound. Each step starts from
# where the last one ended, so a key that moved the picture when it should not have shows in the
# next position, and no position is the one before it, so a screenshot taken too early cannot pass.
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

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
start_game "$dir"
wait_for_player_at 700 450 start

press_keys Escape
expect_still_running "Escape with the exit button focused"

press_keys Left
expect_still_running "the first Left"
# It only moved the focus: the picture is where it was.
wait_for_player_at 700 450 first-left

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
