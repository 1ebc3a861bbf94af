#!/usr/bin/env bash
# A 2048x1536 screen whose desktop is set to double size (Xft.dpi 192 in the X resources, as the
# desktops set it at 200 %): the game lays itself out in its own pixels and is drawn twice as
# large. Each row is a game of its own:
#   layout    the window fills the work area and the photograph covers all of it
#   drag      dragging the player picture at its doubled place shows the no-drop cursor at the
#             desktop's cursor size (CURSOR_PROBE, set by CTest, tells a cursor's size)
#   arrow     the first arrow key moves the focus to the key box, the next one moves the player
#             picture 20 of the game's pixels, 40 of the screen's
#   exit      a click on the exit button at its doubled place ends the game with 0
#   refit     Xft.dpi changed while the game runs: the game fits itself to the new scale and goes
#             on, and the next drag's cursor has the new size
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

readonly WIDTH=2048
readonly HEIGHT=1536
readonly SCREEN="${WIDTH}x${HEIGHT}+0+0"
# The screen's bottom-right quarter, but for a margin: at scale 1 the photograph does not reach it.
# (Under a million pixels, so that ImageMagick prints the counts in full.)
readonly FAR_QUARTER="1000x700+1040+820"
readonly DESKTOP_COLOUR="#3A6EA5"

# Prints how many pixels of the desktop colour the far quarter of a screenshot NAME, taken now,
# shows.
desktop_colour_count()
{
    local stats
    stats=$(colour_box "$(screenshot "$1")" "$FAR_QUARTER" "$DESKTOP_COLOUR")
    echo "${stats%% *}"
}

# True once the photograph covers the screen: at scale 1 the 1024x768 picture leaves the far
# quarter in the desktop colour but for the flakes, which never have that colour.
photo_covers_screen()
{
    [[ $(desktop_colour_count "$1") -lt 100 ]]
}

photo_covers_a_quarter()
{
    [[ $(desktop_colour_count "$1") -gt 600000 ]]
}

# True if the player picture's top-left corner is at LEFT,TOP (the top allowed four screen
# pixels, two of the game's) and it is 150 screen pixels wide.
scaled_player_at()
{
    local left=$1 top=$2 name=$3 x y width
    RW_PLAYER_SEEN=$(scaled_player_box "$name" "$SCREEN")
    read -r x y width <<<"${RW_PLAYER_SEEN:-none 0 0}"
    [[ "$x" == "$left" && "$y" -ge "$top" && "$y" -le $((top + 4)) && "$width" -eq 150 ]]
}

wait_for_scaled_player_at()
{
    wait_until "$RW_PATIENCE" scaled_player_at "$@" \
        || fail "the player picture is not at $1,$2 after $3 (last seen: ${RW_PLAYER_SEEN:-nowhere})"
}

# Prints the size of the pointer's cursor now, as "WxH".
cursor_size()
{
    timeout 10 "$CURSOR_PROBE" || fail "$CURSOR_PROBE could not tell the cursor's size"
}

# True once the cursor is not NOT_SIZE any more; keeps its size in CURSOR_SEEN.
cursor_changed_from()
{
    CURSOR_SEEN=$(cursor_size)
    [[ "$CURSOR_SEEN" != "$1" ]]
}

cursor_is()
{
    CURSOR_SEEN=$(cursor_size)
    [[ "$CURSOR_SEEN" == "$1" ]]
}

# Presses on the player picture at X,Y of the screen and moves the pointer a little: the drag
# starts, and the game shows the no-drop cursor.
start_drag()
{
    timeout 30 xdotool mousemove --sync "$1" "$2" mousedown 1 mousemove --sync $(($1 + 30)) $(($2 + 30)) \
        || fail "xdotool could not start a drag at $1,$2"
}

end_drag()
{
    timeout 30 xdotool mouseup 1 || fail "xdotool could not release the button"
}

[[ -x "${CURSOR_PROBE:-}" ]] || fail "CURSOR_PROBE names no program (CTest sets it to the build's cursor_probe)"
xvfb_start "$WIDTH" "$HEIGHT" "$RW_TMP" || fail "$XVFB_ERROR"
prepare_desktop
set_work_area "0,0,$WIDTH,$HEIGHT" || fail "could not set _NET_WORKAREA"
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)

# layout
set_dpi 192
start_game "$dir"
expect_geometry "0,0 ${WIDTH}x${HEIGHT}" "filling the work area at double size"
wait_until "$RW_PATIENCE" photo_covers_screen layout \
    || fail "the photograph does not cover the screen at double size ($(desktop_colour_count layout) pixels of the desktop colour)"

# drag: the first tick puts the player at 700,450 of the game's pixels.
wait_for_scaled_player_at 1400 900 arrow-start
before=$(cursor_size)
start_drag 1420 920
wait_until "$RW_PATIENCE" cursor_changed_from "$before" || fail "the drag at 1420,920 showed no other cursor"
cursor_at_192=$CURSOR_SEEN
end_drag
note "no-drop cursor at 192 dpi: $cursor_at_192 (before the drag: $before)"

# arrow
press_keys Left
expect_still_running "the first Left" "1948x1436+100+100"
wait_for_scaled_player_at 1400 900 arrow-first-left
press_keys Right
wait_for_scaled_player_at 1440 900 arrow-right

# exit: the button lies at 224,0 89x32 in the game's pixels.
click_at 536 32
expect_clean_exit "a click on the exit button at 536,32"

# refit
set_dpi 96
start_game "$dir"
expect_geometry "0,0 ${WIDTH}x${HEIGHT}" "filling the work area at normal size"
wait_until "$RW_PATIENCE" photo_covers_a_quarter refit-96 \
    || fail "at 96 dpi the photograph does not leave the desktop colour around it"
before=$(cursor_size)
start_drag 710 460
wait_until "$RW_PATIENCE" cursor_changed_from "$before" || fail "the drag at 710,460 showed no other cursor"
cursor_at_96=$CURSOR_SEEN
end_drag
[[ "$cursor_at_96" != "$cursor_at_192" ]] \
    || fail "the no-drop cursor is $cursor_at_96 at 96 dpi as at 192 dpi: no cursor theme follows the desktop's size"
set_dpi 192
wait_until "$RW_PATIENCE" photo_covers_screen refit-192 \
    || fail "after Xft.dpi became 192 the photograph does not cover the screen"
expect_geometry "0,0 ${WIDTH}x${HEIGHT}" "after Xft.dpi became 192"
start_drag 1420 920
wait_until "$RW_PATIENCE" cursor_is "$cursor_at_192" \
    || fail "after Xft.dpi became 192 the no-drop cursor is $CURSOR_SEEN, not $cursor_at_192 as in a game started at 192 dpi"
end_drag
set_dpi 96
wait_until "$RW_PATIENCE" photo_covers_a_quarter refit-back-to-96 \
    || fail "after Xft.dpi went back to 96 the game is still drawn at double size"
expect_still_running "the changes of Xft.dpi" "1948x1436+100+100"
press_keys Escape Left Escape
expect_clean_exit "Escape with the key box focused"
