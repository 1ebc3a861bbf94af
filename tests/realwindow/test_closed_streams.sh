#!/usr/bin/env bash
# Started with standard input, output and error closed (as some launchers and service managers
# do), the game must not let its X connection take descriptors 0-2: whatever it or fontconfig
# then writes to standard output or error would go into the connection and wreck it. Here
# fontconfig is asked to report every font match on standard output, and the game must still take
# keys, steer the player picture and end cleanly.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Checks what the running game has on descriptors 0-2: /dev/null, where nothing was given.
check_standard_descriptors()
{
    local fd target
    for fd in 0 1 2; do
        target=$(readlink "/proc/$RW_GAME_PID/fd/$fd") || fail "the game has no descriptor $fd"
        note "descriptor $fd: $target"
        [[ "$target" == /dev/null ]] || fail "descriptor $fd of the game is $target, not /dev/null"
    done
}

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
next_game_run
(cd "$dir" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && FC_DEBUG=1 exec "$RW_GAME" <&- >&- 2>&-) &
RW_GAME_PID=$!
wait_for_game_on_screen
check_standard_descriptors

# The first arrow key moves the focus to the key box, the next two move the picture 40 pixels to
# the left; with a wrecked X connection the game would hang or end instead.
wait_for_player_at 700 450 start
press_keys Left Left Left
wait_for_player_at 660 450 two-lefts
press_keys Escape
expect_clean_exit "Escape"
