#!/usr/bin/env bash
# Without an X display but with another video driver (a Wayland session without XWayland), the
# game starts on that driver and runs until it is told to end. SDL's offscreen driver stands in
# for the other driver here: it needs no display at all.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
(cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$RW_GAME") \
    >"$RW_TMP/game-1.out" 2>"$RW_TMP/game-1.err" &
RW_GAME_PID=$!
RW_GAME_RUN=1
expect_still_running "it started without X11"
# SIGTERM reaches the game as a close request.
kill -TERM "$RW_GAME_PID"
expect_clean_exit "SIGTERM"
