# shellcheck shell=bash
# Helpers for the real-window tests under a Wayland compositor, sourced after lib.sh: the game
# copied where the session's user (scripts/wayland_user_lib.sh) can run it, and started in the
# compositor's session only (no X server but the one a test names).

# shellcheck source=SCRIPTDIR/../../scripts/wayland_user_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wayland_user_lib.sh"

# The command words that run a program as the user with nothing of this shell's environment but
# the user's home and runtime folder (and the NAME=VALUE settings that follow): WL_SESSION before
# the compositor runs.
WL_USER_ENV=()

# Makes the user's folders in the test's scratch folder and a copy of the game that the user can
# run wherever the build folder is. Called after rw_init.
wl_init()
{
    wl_user_init "$RW_TMP"
    WL_USER_ENV=("${WL_AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUNTIME_DIR")
    cp "$RW_GAME" "$WL_HOME/snowfall"
    chmod 755 "$WL_HOME/snowfall"
}

# Starts the game in FOLDER, in the compositor's session, with the further environment given
# (NAME=VALUE ...).
start_wayland_game()
{
    local dir=$1
    shift
    next_game_run
    (cd "$dir" && exec "${WL_SESSION[@]}" "$@" "$WL_HOME/snowfall") \
        >"$RW_TMP/game-$RW_GAME_RUN.out" 2>"$RW_TMP/game-$RW_GAME_RUN.err" &
    # shellcheck disable=SC2034 # lib.sh's, which stop_game and wait_for_exit use
    RW_GAME_PID=$!
}
