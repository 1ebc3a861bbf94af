#!/usr/bin/env bash
# Steering with the keyboard. The exit button has the focus at the start, so Escape does nothing
# and the first arrow key only moves the focus to the key box; from then on each arrow key moves
# the player picture 20 pixels, kept within its bounds, the keypad's arrows too while Num Lock is
# off, and Escape ends the game.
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
    "KP_Left 1 710 530"
    "KP_Up 1 710 510"
    "KP_Right 1 730 510"
    "KP_Down 1 730 530"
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

# The key box has the focus now. Its text and caret lie above the window's top edge, so the face
# in its visible rows (columns 10 to 14, rows 0 to 2) is sky blue throughout.
face=$(colour_box "$(screenshot key-box-focused)" "5x3+10+0" "#A6CAF0")
[[ "${face%% *}" -eq 15 ]] || fail "the key box's visible face is not all sky blue: ${face}"

for step in "${STEPS[@]}"; do
    read -r key count left top <<<"$step"
    keys=()
    for ((i = 0; i < count; i++)); do
        keys+=("$key")
    done
    press_keys "${keys[@]}"
    wait_for_player_at "$left" "$top" "$key-x$count"
done

# With Num Lock on, the keypad's keys are digits: they are typed into the key box and do not steer.
# xdotool is asked for the keypad's arrow, so that it presses the key without Shift.
press_keys Num_Lock KP_Left KP_Up Num_Lock
expect_still_running "the keypad's keys with Num Lock on"
player_at 730 530 num-lock || fail "the keypad steered with Num Lock on (the player picture is at ${RW_PLAYER_SEEN:-nowhere})"

press_keys Escape
expect_clean_exit "Escape with the key box focused"
