#!/usr/bin/env bash
# A 1920x1080 screen whose desktop is set to 125, 150 and 175 % (Xft.dpi 120, 144 and 168): the
# game is drawn at 5/4, 3/2 and 7/4 of its own pixels, a logical edge at x on the screen's column
# floor(x * dpi / 96). For each size, a game of its own:
#   layout    the window fills the screen; the 1024x768 photograph, drawn at its own size in the
#             game's pixels, ends at the screen column and row the scale puts its edges on
#   arrow     the first arrow key moves the focus to the key box, the next one moves the player
#             picture 20 of the game's pixels: from floor(700 * scale) to floor(720 * scale)
#   exit      a click on the exit button at its scaled place ends the game with 0
# The last game also follows a change of Xft.dpi while it runs (refit).
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

readonly WIDTH=1920
readonly HEIGHT=1080
readonly DESKTOP_COLOUR="#3A6EA5"
# Rows below the controls and above the player's range, across every scale's right photo edge.
readonly RIGHT_EDGE_BAND="700x200+1200+100"
# Columns left of every scale's right photo edge, along the bottom rows the photograph may leave.
readonly BOTTOM_EDGE_BAND="800x150+100+900"
DPI=96

# Logical edge X on the screen at the current DPI: floor(X * DPI / 96).
device()
{
    echo $(($1 * DPI / 96))
}

# True once the photograph's right edge lies on the column the scale puts logical column 1024 on,
# and its bottom edge on the row of logical row 768 (or beyond the screen). The desktop colour,
# which the game's form shows beyond the photograph, is nowhere in the photograph.
photo_edges_in_place()
{
    local shot right bottom count left top
    shot=$(screenshot "$1")
    right=$(device 1024)
    bottom=$(device 768)
    read -r count left _ <<<"$(colour_box "$shot" "$RIGHT_EDGE_BAND" "$DESKTOP_COLOUR")"
    RW_EDGES_SEEN="right edge at ${left:-none}"
    [[ "$count" -gt 0 && "$left" -eq "$right" ]] || return 1
    read -r count _ top _ <<<"$(colour_box "$shot" "$BOTTOM_EDGE_BAND" "$DESKTOP_COLOUR")"
    RW_EDGES_SEEN="$RW_EDGES_SEEN, bottom edge at ${top:-none}"
    if [[ "$bottom" -lt "$HEIGHT" ]]; then
        [[ "$count" -gt 0 && "$top" -eq "$bottom" ]]
    else
        [[ "$count" -eq 0 ]]
    fi
}

expect_photo_edges()
{
    wait_until "$RW_PATIENCE" photo_edges_in_place "$1" \
        || fail "at $DPI dpi the photograph does not end at $(device 1024),$(device 768) ($RW_EDGES_SEEN)"
}

# True if the player picture's left edge is at logical column X's screen column, its top within
# two screen pixels of logical row Y's, and its width that of its 75 logical columns there (give
# or take a pixel of filtering at the right edge).
player_at_logical()
{
    local x=$1 y=$2 name=$3 left top width want_left want_top want_width
    want_left=$(device "$x")
    want_top=$(device "$y")
    want_width=$(($(device $((x + 75))) - want_left))
    # Within the photograph: the desktop colour beyond it is as blue as the player's sky.
    RW_PLAYER_SEEN=$(scaled_player_box "$name" "$(($(device 1024) - 800))x400+800+500")
    read -r left top width <<<"${RW_PLAYER_SEEN:-none 0 0}"
    [[ "$left" == "$want_left" && "$top" -ge "$want_top" && "$top" -le $((want_top + 2)) ]] \
        && ((width >= want_width - 1 && width <= want_width + 1))
}

wait_for_player_at_logical()
{
    wait_until "$RW_PATIENCE" player_at_logical "$@" \
        || fail "at $DPI dpi the player picture is not at $(device "$1"),$(device "$2") after $3 (last seen: ${RW_PLAYER_SEEN:-nowhere})"
}

xvfb_start "$WIDTH" "$HEIGHT" "$RW_TMP" || fail "$XVFB_ERROR"
prepare_desktop
set_work_area "0,0,$WIDTH,$HEIGHT" || fail "could not set _NET_WORKAREA"
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)

for DPI in 120 144 168; do
    # layout
    set_dpi "$DPI"
    start_game "$dir"
    expect_geometry "0,0 ${WIDTH}x${HEIGHT}" "filling the screen at $DPI dpi"
    expect_photo_edges "layout-$DPI"

    # arrow: the first tick puts the player at 700,450 of the game's pixels.
    wait_for_player_at_logical 700 450 "arrow-start-$DPI"
    press_keys Left
    expect_still_running "the first Left at $DPI dpi" "1700x900+100+100"
    wait_for_player_at_logical 700 450 "arrow-first-left-$DPI"
    press_keys Right
    wait_for_player_at_logical 720 450 "arrow-right-$DPI"
    note "$DPI dpi: player moved from $(device 700) to $(device 720) ($RW_PLAYER_SEEN)"

    if [[ "$DPI" -eq 168 ]]; then
        # refit: 168 to 120 dpi while the game runs.
        DPI=120
        set_dpi "$DPI"
        expect_photo_edges "refit-$DPI"
        expect_geometry "0,0 ${WIDTH}x${HEIGHT}" "after Xft.dpi became $DPI"
        wait_for_player_at_logical 720 450 "refit-player-$DPI"
    fi

    # exit: the button lies at 224,0 89x32 in the game's pixels.
    click_at "$(device 268)" "$(device 16)"
    expect_clean_exit "a click on the exit button at $(device 268),$(device 16) at $DPI dpi"
done
