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

# There is no screen to look at; the picture tick reading 1.jpg and 3.jpg again and again shows
# that the game got through its start and runs its loop.
bytes_read()
{
    awk '/^rchar:/ { print $2 }' "/proc/$RW_GAME_PID/io"
}
pictures_read_again()
{
    pid_running "$RW_GAME_PID" || fail "the game ended without X11: $(tail -n 3 "$RW_TMP/game-1.err")"
    (($(bytes_read) > RW_READ_GOAL))
}
picture_bytes=$(($(stat -c %s "$dir/1.jpg") + $(stat -c %s "$dir/3.jpg")))
RW_READ_GOAL=$(($(bytes_read) + 8 * picture_bytes))
wait_until "$RW_PATIENCE" pictures_read_again || fail "the game did not read its pictures again and again without X11"
# SIGTERM reaches the game as a close request.
kill -TERM "$RW_GAME_PID"
expect_clean_exit "SIGTERM"
