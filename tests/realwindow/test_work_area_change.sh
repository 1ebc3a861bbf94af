#!/usr/bin/env bash
# A panel that moves while the game runs: the game window fits itself to the new work area at
# once (the game follows the root window's _NET_WORKAREA), and goes on.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

start_xvfb
start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
expect_geometry "0,0 1024x$RW_WORKAREA_HEIGHT" "the work area at the start"

# A 60-pixel panel along the left edge instead of the one along the bottom.
set_work_area "60,0,964,$RW_SCREEN_HEIGHT" || fail "could not change _NET_WORKAREA"
expect_geometry "60,0 964x$RW_SCREEN_HEIGHT" "the work area after the panel moved"
screenshot moved >/dev/null

expect_still_running "after the work area changed"
timeout 30 xdotool key Return || fail "xdotool could not press Return"
expect_clean_exit "Return"
