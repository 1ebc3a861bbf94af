# shellcheck shell=bash
# Helpers for the real-window tests under a Wayland compositor, sourced after lib.sh: the folders
# of the user the compositor runs as, and the game and the tools run as that user in the
# compositor's session only (no X server but the one a test names).
#
# Compositors will not run as root (sway refuses to), so as root the compositor, the game and the
# tools run as nobody, in a runtime folder the test makes for that user.

WL_DISPLAY_NAME=""
WL_HOME=""
RUNTIME_DIR=""
AS_USER=()
# The start of a command line that runs a command as the user with nothing of this shell's
# environment but the user's home and runtime folder (and the NAME=VALUE settings that follow).
WL_USER_ENV=()

# Makes the user's folders in the test's scratch folder and a copy of the game that the user can
# run wherever the build folder is. Called after rw_init.
wl_init()
{
    WL_HOME="$RW_TMP/wayland"
    RUNTIME_DIR="$WL_HOME/runtime"
    mkdir -p "$RUNTIME_DIR"
    chmod 755 "$RW_TMP" "$WL_HOME"
    chmod 700 "$RUNTIME_DIR"
    if [[ $(id -u) -eq 0 ]]; then
        chown nobody:nogroup "$WL_HOME" "$RUNTIME_DIR"
        AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    WL_USER_ENV=("${AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$RUNTIME_DIR")
    cp "$RW_GAME" "$WL_HOME/snowfall"
    chmod 755 "$WL_HOME/snowfall"
}

# Runs a command as the user, in the compositor's session.
as_user()
{
    "${WL_USER_ENV[@]}" WAYLAND_DISPLAY="$WL_DISPLAY_NAME" "$@"
}

# Starts the game in FOLDER with the further environment given (NAME=VALUE ...).
start_wayland_game()
{
    local dir=$1
    shift
    next_game_run
    (cd "$dir" && exec "${WL_USER_ENV[@]}" WAYLAND_DISPLAY="$WL_DISPLAY_NAME" "$@" "$WL_HOME/snowfall") \
        >"$RW_TMP/game-$RW_GAME_RUN.out" 2>"$RW_TMP/game-$RW_GAME_RUN.err" &
    # shellcheck disable=SC2034 # lib.sh's, which stop_game and wait_for_exit use
    RW_GAME_PID=$!
}
