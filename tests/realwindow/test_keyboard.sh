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
    "KP_Left 1 710 530"
    "KP_Up 1 710 510"
    "KP_Right 1 730 510"
    "KP_Down 1 730 530"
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
expect_player_stays 730 530 num-lock

press_keys Escape
expect_clean_exit "Escape with the key box focused"
