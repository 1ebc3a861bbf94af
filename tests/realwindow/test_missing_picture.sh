#!/usr/bin/env bash
# Without 1.jpg in its folder the game shows an error box in the middle of its window. The snow
# goes on behind the box, the game takes no input while it is open, and Enter closes it. Once the
# picture is there the box stays away; when it goes missing again the box comes back, and after it
# is closed the game is usable: Enter reaches the exit button. How long a box stays away after it
# is closed is a matter of the game's clock, checked in the headless tests: here a busy machine
# could stretch any span, so the test never waits for the box to stay away.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Points of the background away from the box, the player picture and the controls.
readonly FREE_POINTS=("60 650" "980 420" "200 560" "900 640" "480 660" "120 380" "560 150" "860 200")

BOX=""

# True if the screenshot NAME, taken now, shows the box; keeps where it is in BOX.
box_shown()
{
    BOX=$(box_in "$(screenshot "$1")")
    [[ -n "$BOX" ]]
}

box_closed()
{
    ! box_shown "$1"
}

# Waits for the box and keeps where it is in BOX.
wait_for_box()
{
    local name=$1
    wait_until "$RW_PATIENCE" box_shown "$name" \
        || fail "no error box appeared within $RW_PATIENCE s ($name) although 1.jpg is missing"
}

wait_for_box_closed()
{
    local name=$1
    wait_until "$RW_PATIENCE" box_closed "$name" \
        || fail "the error box is still shown $RW_PATIENCE s after Enter ($name)"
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

# The flakes outside the box go on falling while it waits for the user, and the box stays.
check_snow_behind_box()
{
    local before=$1
    wait_until "$RW_PATIENCE" snow_fell_around_box "$before" \
        || fail "no flake moved around the error box for $RW_PATIENCE s: the snow stopped"
}

snow_fell_around_box()
{
    local before=$1 after left top right bottom
    after=$(screenshot box-open-later)
    [[ -n "$(box_in "$after")" ]] || fail "the error box went away by itself"
    read -r left top right bottom <<<"$BOX"
    (($(white_changes "$before" "$after" "$RW_PLAYFIELD" \
        "$((left - 4)),$((top - 4)) $((right + 4)),$((bottom + 4))") >= 800))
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

# Puts 1.jpg into the game's folder, or takes it away. A new file is moved into place in one step:
# the game reads the picture twice a second and must never catch it half written.
put_picture()
{
    cp "$RW_PICTURES/1.jpg" "$dir/1.jpg.new" || fail "cannot copy 1.jpg"
    mv "$dir/1.jpg.new" "$dir/1.jpg" || fail "cannot move 1.jpg into place"
}

take_picture_away()
{
    rm "$dir/1.jpg" || fail "cannot remove 1.jpg"
}

start_xvfb
dir=$(picture_folder 2.jpg 3.jpg)
start_game "$dir"
wait_for_box box-open
first=$(screenshot box-open)
check_box "$first"
check_snow_behind_box "$first"
check_presses_refused

# With the picture in place, Enter closes the box for good.
put_picture
press_keys Return
wait_for_box_closed box-closed
# Without it the box comes back. Enter closes it, and a second Enter right behind the first reaches
# the exit button: the report is held back for a while after the user closed it.
take_picture_away
wait_for_box box-again
press_keys Return Return
expect_clean_exit "Enter to close the error box and Enter on the exit button"
