#!/usr/bin/env bash
# Without a window manager another program can move and size the game window (XMoveWindow,
# XResizeWindow); the game notices and fits itself back to the work area, and goes on.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

start_xvfb
start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
work_area="0,0 1024x$RW_WORKAREA_HEIGHT"
expect_geometry "$work_area" "the work area at the start"

timeout 10 xdotool windowmove "$RW_GAME_WINDOW" 100 100 || fail "xdotool could not move the window"
expect_geometry "$work_area" "after it was moved to 100,100"
timeout 10 xdotool windowmove "$RW_GAME_WINDOW" -150 -73 || fail "xdotool could not move the window"
expect_geometry "$work_area" "after it was moved to -150,-73"
timeout 10 xdotool windowsize "$RW_GAME_WINDOW" 300 200 || fail "xdotool could not size the window"
expect_geometry "$work_area" "after it was sized to 300x200"
wait_for_paint

expect_still_running "after the window was moved"
timeout 10 xdotool key Return || fail "xdotool could not press Return"
expect_clean_exit "Return"
