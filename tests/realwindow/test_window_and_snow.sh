#!/usr/bin/env bash
# The game's window on a real X server: one frameless window over the work area and not over the
# panel below it, white discs that fall, and a press on the bare background that ends the game.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Points of the background for the closing press: away from the hit message, the exit button and
# the player picture (700..775 x 450..507). A flake may be over any of them, so there are several.
readonly FREE_POINTS=("60 650" "980 420" "200 560" "900 640" "480 660" "120 380" "560 150" "860 200")

GEOMETRY=""

# True if the game's window lies over the work area; keeps where it lies in GEOMETRY.
window_over_work_area()
{
    local info x y width height
    info=$(timeout 10 xwininfo -id "$RW_GAME_WINDOW")
    x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    width=$(awk '/Width:/ { print $2 }' <<<"$info")
    height=$(awk '/Height:/ { print $2 }' <<<"$info")
    GEOMETRY="$x,$y ${width}x$height"
    [[ "$GEOMETRY" == "0,0 1024x$RW_WORKAREA_HEIGHT" ]]
}

check_window()
{
    local visible
    visible=$(timeout 10 xdotool search --onlyvisible --pid "$RW_GAME_PID" | wc -l)
    [[ "$visible" -eq 1 ]] || fail "the game shows $visible windows, not one"

    wait_until "$RW_PATIENCE" window_over_work_area \
        || fail "the window lies at $GEOMETRY, not over the work area 0,0 1024x$RW_WORKAREA_HEIGHT"

    # Flags 2 (decorations given) and decorations 0: what a window manager reads to leave the
    # frame off.
    local hints
    hints=$(timeout 10 xprop -id "$RW_GAME_WINDOW" _MOTIF_WM_HINTS)
    [[ "$hints" == *"= 0x2, 0x0,"* ]] || fail "the window does not ask for no frame: $hints"
}

# The panel's rows keep the root window's plain colour; the window's bottom rows show the game.
check_panel_rows_free()
{
    local shot=$1 panel game
    panel=$(convert "$shot" -crop "1024x$((RW_SCREEN_HEIGHT - RW_WORKAREA_HEIGHT))+0+$RW_WORKAREA_HEIGHT" \
        +repage -format '%k' info:)
    game=$(convert "$shot" -crop "1024x30+0+$((RW_WORKAREA_HEIGHT - 30))" +repage -format '%k' info:)
    [[ "$panel" -eq 1 ]] || fail "the rows below the work area show $panel colours: the game draws over the panel"
    [[ "$game" -gt 100 ]] || fail "the window's bottom rows show only $game colours: the background is missing there"
}

# Fifty flakes of about 80 white pixels: some overlap, some are above the counted rows or past
# the right edge, so a good share of them, not all, must show as whole separate discs, and
# together they cannot cover more than fifty discs would.
check_flakes()
{
    local shot=$1 discs white
    discs=$(disc_count "$shot" "$RW_PLAYFIELD")
    white=$(white_count "$shot" "$RW_PLAYFIELD")
    note "$discs separate flakes, $white white pixels"
    [[ "$discs" -ge 20 ]] || fail "only $discs separate white 10-pixel discs on screen"
    [[ "$white" -le 5000 ]] || fail "$white white pixels: more than fifty flakes can cover"
}

check_flakes_fall()
{
    local before
    before=$(screenshot flakes-1)
    wait_until "$RW_PATIENCE" flakes_moved_since "$before" \
        || fail "the flakes did not move for $RW_PATIENCE s"
}

flakes_moved_since()
{
    local after
    after=$(screenshot flakes-2)
    (($(white_changes "$1" "$after" "$RW_PLAYFIELD") >= 800))
}

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
start_game "$dir"
check_window
shot=$(screenshot window)
check_panel_rows_free "$shot"
check_flakes "$shot"
check_flakes_fall
press_background_to_exit "${FREE_POINTS[@]}"
[[ "$RW_EXIT_CODE" -eq 0 ]] || fail "a press on the background ended the game with code $RW_EXIT_CODE"
