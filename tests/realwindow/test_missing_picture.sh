#!/usr/bin/env bash
# Without 1.jpg in its folder the game shows an error box in the middle of its window. The snow
# goes on behind the box, the game takes no input while it is open, and Enter closes it. The game
# keeps trying the picture, so the box comes back, but only after a quiet spell in which the game
# is usable: Enter then reaches the exit button.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Points of the background away from the box, the player picture and the controls.
readonly FREE_POINTS=("60 650" "980 420" "200 560" "900 640" "480 660" "120 380" "560 150" "860 200")

BOX=""

# Waits up to SECONDS for the box and keeps where it is in BOX.
wait_for_box()
{
    local seconds=$1 name=$2 tries shot
    for ((tries = seconds * 5; tries > 0; tries--)); do
        shot=$(screenshot "$name")
        BOX=$(box_in "$shot")
        if [[ -n "$BOX" ]]; then
            return 0
        fi
        sleep 0.2
    done
    fail "no error box appeared within $seconds s ($name) although 1.jpg is missing"
}

# The box sits in the middle of the window, and it carries the stop sign: a patch of strong red,
# which nothing else in the box's area has.
check_box()
{
    local shot=$1 left top right bottom red
    read -r left top right bottom <<<"$BOX"
    note "error box face at $left,$top..$right,$bottom"
    local dx=$(((left + right) - 1024)) dy=$(((top + bottom) - RW_WORKAREA_HEIGHT))
    if ((dx < -4 || dx > 4 || dy < -4 || dy > 4)); then
        fail "the error box ($left,$top..$right,$bottom) is not centred in the 1024x$RW_WORKAREA_HEIGHT window"
    fi
    if ((right - left < 150 || bottom - top < 60)); then
        fail "the error box is only $((right - left))x$((bottom - top)) pixels"
    fi
    red=$(channel_excess "$shot" "$((right - left))x$((bottom - top))+$left+$top" R B 50)
    [[ "${red%% *}" -gt 200 ]] || fail "the error box shows no red stop sign"
}

# The flakes outside the box go on falling while it waits for the user.
check_snow_behind_box()
{
    local before=$1 after changed left top right bottom
    sleep 0.5
    after=$(screenshot box-open-later)
    [[ -n "$(box_in "$after")" ]] || fail "the error box went away by itself"
    read -r left top right bottom <<<"$BOX"
    changed=$(white_changes "$before" "$after" "$RW_PLAYFIELD" \
        "$((left - 4)),$((top - 4)) $((right + 4)),$((bottom + 4))")
    [[ "$changed" -ge 800 ]] || fail "only $changed white pixels changed around the box in half a second: the snow stopped"
}

# Presses on the background, which would end the game, are refused while the box is open. Three
# presses on points free of flakes, so that one landing on a flake cannot hide the fault.
check_presses_refused()
{
    local point x y shot pressed=0
    for point in "${FREE_POINTS[@]}"; do
        read -r x y <<<"$point"
        shot=$(screenshot box-before-press)
        if no_flake_near "$shot" "$x" "$y"; then
            click_at "$x" "$y"
            pressed=$((pressed + 1))
            if ((pressed == 3)); then
                break
            fi
        fi
    done
    ((pressed == 3)) || fail "could not find three points free of flakes to press"
    expect_still_running "presses on the background while the error box was open"
    [[ -n "$(box_in "$(screenshot box-after-presses)")" ]] || fail "presses on the background closed the error box"
}

wait_for_box_closed()
{
    local name=$1 tries
    for ((tries = 25; tries > 0; tries--)); do
        if [[ -z "$(box_in "$(screenshot "$name")")" ]]; then
            return 0
        fi
        sleep 0.2
    done
    fail "the error box is still shown 5 s after Enter ($name)"
}

start_xvfb
dir=$(picture_folder 2.jpg 3.jpg)
start_game "$dir"
wait_for_box 10 box-open
first=$(screenshot box-open)
check_box "$first"
check_snow_behind_box "$first"
check_presses_refused

press_keys Return
wait_for_box_closed box-closed
# The picture is still missing, so the message comes back once its quiet spell is over. The user
# can always close it and leave with the next key: the exit button has the focus again, and no box
# comes back within the spell.
wait_for_box 20 box-again
press_keys Return Return
expect_clean_exit "Enter on the error box and Enter again"
