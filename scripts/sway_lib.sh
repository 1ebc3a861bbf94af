# shellcheck shell=bash
# A private headless sway (wlroots' headless backend, the pixman renderer, no input devices) and
# the commands that run in its session, shared by the real-window tests (tests/realwindow/) and the
# benchmarks (bench/run.sh). The sourcing library brings pid_running and wait_for_pid_gone
# (scripts/xvfb_lib.sh).
#
# sway refuses to run as root: its session is that of the user wayland_user_lib.sh makes. As in
# xvfb_lib.sh nothing here ends the script: a function that fails returns non-zero with the reason
# in SWAY_ERROR. Every wait has a bound, and only the compositor this file started is ever
# signalled.

# shellcheck source=SCRIPTDIR/wayland_user_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wayland_user_lib.sh"

SWAY_PID=""
SWAY_IPC=""
SWAY_ERROR=""
sway_msg()
{
    wl_as_user timeout 10 swaymsg -s "$SWAY_IPC" "$@"
}

# True once the compositor has made its sockets and answers on the IPC one.
sway_answers()
{
    local display
    display=$(find "$WL_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
    SWAY_IPC=$(find "$WL_RUNTIME_DIR" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
    [[ -n "$display" && -n "$SWAY_IPC" ]] || return 1
    WL_SESSION=("${WL_AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUNTIME_DIR"
        WAYLAND_DISPLAY="$display")
    sway_msg -t get_version >/dev/null 2>&1
}

# Starts sway with one WIDTHxHEIGHT output at SCALE, and its X server when XWAYLAND is "enable",
# and waits until it answers; sets SWAY_PID the moment it starts, so that an EXIT trap calling
# sway_stop takes it down however the script ends. Its log is WL_HOME/sway.log. Must run in the
# script's own shell.
# shellcheck disable=SC2034 # SWAY_ERROR is read by the library that sources this file.
sway_start()
{
    local width=$1 height=$2 scale=$3 xwayland=${4:-disable} tries
    local config="$WL_HOME/sway.config"
    cat >"$config" <<CONFIG
default_border none
output HEADLESS-1 mode ${width}x${height} scale $scale
xwayland $xwayland
CONFIG
    chmod 644 "$config"
    SWAY_ERROR=""
    WL_SESSION=()
    "${WL_AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUNTIME_DIR" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$config" >"$WL_HOME/sway.log" 2>&1 &
    SWAY_PID=$!
    # A slow machine may take a while to start it; a dead one is noticed at once.
    for ((tries = 600; tries > 0; tries--)); do
        if ! pid_running "$SWAY_PID"; then
            SWAY_ERROR="sway ended at start; its log says: $(tail -n 5 "$WL_HOME/sway.log")"
            sway_stop
            return 1
        fi
        sway_answers && return 0
        sleep 0.1
    done
    SWAY_ERROR="sway did not answer within 60 s; its log says: $(tail -n 5 "$WL_HOME/sway.log")"
    sway_stop
    return 1
}

# Ends the compositor that sway_start started, if any: SIGTERM, then SIGKILL if it is still there
# after 10 s. Safe to call twice, and from an EXIT trap.
sway_stop()
{
    [[ -n "$SWAY_PID" ]] || return 0
    kill "$SWAY_PID" 2>/dev/null || true
    wait_for_pid_gone "$SWAY_PID" 10 || kill -KILL "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_PID=""
    SWAY_IPC=""
    WL_SESSION=()
    rm -f "$WL_RUNTIME_DIR"/* 2>/dev/null || true
}

# Takes a screenshot of the whole output into FILE (grim writes it where the user may write).
sway_screenshot()
{
    wl_as_user timeout 30 grim "$WL_HOME/shot.png" && cp "$WL_HOME/shot.png" "$1"
}
