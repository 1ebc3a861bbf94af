#!/usr/bin/env bash
# The benchmarks' physical floor (bench/physical_floor, named by SNOWFALL_PHYSICAL_FLOOR) on a real
# X server: it has to show what the game shows, or the game's CPU time is measured against less
# work than its own. One window over the work area with the photograph in it, fifty white discs
# that fall and leave no trail behind, and a press on the background that ends it cleanly.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

[[ -x "${SNOWFALL_PHYSICAL_FLOOR:-}" ]] || fail "SNOWFALL_PHYSICAL_FLOOR does not name the physical_floor program"
background=$(realpath "$(dirname "$0")/../../assets/background.jpg")
# The harness starts a program without arguments: a launcher passes the floor its photograph.
RW_GAME="$RW_TMP/physical_floor"
printf '#!/bin/sh\nexec "%s" --decode "%s"\n' "$SNOWFALL_PHYSICAL_FLOOR" "$background" >"$RW_GAME"
chmod +x "$RW_GAME"

readonly FREE_POINTS=("60 650" "980 420" "200 560" "900 640" "480 660" "120 380" "560 150" "860 200")

start_xvfb
start_game "$RW_PICTURES"
expect_geometry "0,0 1024x$RW_WORKAREA_HEIGHT" "over the work area"

# Seconds of snowfall after the first frame: restored places must not stay white.
sleep 3
shot=$(screenshot snow)
colours=$(convert "$shot" -crop "$RW_PLAYFIELD" +repage -format '%k' info:)
discs=$(disc_count "$shot" "$RW_PLAYFIELD")
white=$(white_count "$shot" "$RW_PLAYFIELD")
note "$colours colours, $discs separate discs, $white white pixels"
[[ "$colours" -gt 1000 ]] || fail "only $colours colours on screen: the photograph is missing"
[[ "$discs" -ge 20 ]] || fail "only $discs separate white 10-pixel discs on screen"
[[ "$white" -le 5000 ]] || fail "$white white pixels: more than fifty discs cover, the old places were not restored"

wait_until "$RW_PATIENCE" new_frame_since "$shot" moved "the first screenshot" || fail "the discs did not move for $RW_PATIENCE s"

press_background_to_exit "${FREE_POINTS[@]}"
[[ "$RW_EXIT_CODE" -eq 0 ]] || fail "a press on the background ended the floor with code $RW_EXIT_CODE"
