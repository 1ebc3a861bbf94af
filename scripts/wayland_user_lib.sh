# shellcheck shell=bash
# The user that a private Wayland session runs as, shared by sway_lib.sh, the real-window tests
# under KWin (tests/realwindow/wayland_lib.sh) and the benchmarks.
#
# Compositors refuse to run as root (sway does), so as root the compositor, the programs shown on
# it and the tools that talk to it run as nobody, in a home and a runtime folder made for that
# user; a program run there must lie where that user can read it.

WL_HOME=""
WL_RUNTIME_DIR=""
# The command words that run a program as the user (none when the script is not root's).
WL_AS_USER=()
# The command words that run a program in the compositor's session, set once it runs: as the
# user, with nothing of this script's environment (no X server, no session bus) but the user's
# home and runtime folder and the compositor's WAYLAND_DISPLAY. More NAME=VALUE words may follow
# before the program's own.
WL_SESSION=()

# Makes the user's home, WL_HOME, in FOLDER, which is opened for the user to enter.
wl_user_init()
{
    local folder=$1
    WL_HOME="$folder/wayland"
    WL_RUNTIME_DIR="$WL_HOME/runtime"
    mkdir -p "$WL_RUNTIME_DIR"
    chmod 755 "$folder" "$WL_HOME"
    chmod 700 "$WL_RUNTIME_DIR"
    WL_AS_USER=()
    if [[ $(id -u) -eq 0 ]]; then
        chown nobody:nogroup "$WL_HOME" "$WL_RUNTIME_DIR"
        WL_AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
}

# Runs a command in the compositor's session.
wl_as_user()
{
    "${WL_SESSION[@]}" "$@"
}
