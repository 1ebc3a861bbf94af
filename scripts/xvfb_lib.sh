# shellcheck shell=bash
# A private Xvfb and the process checks around it, shared by the benchmarks (bench/lib.sh) and the
# real-window tests (tests/realwindow/lib.sh).
#
# Nothing here ends the script or prints a verdict: a function that fails returns non-zero (with
# the reason in XVFB_ERROR where there is more to say), and the sourcing library reports it its
# own way. Every wait has a bound. Only the process this file started is ever signalled: other
# X servers, on other displays, may belong to someone else.

XVFB_PID=""
XVFB_DISPLAY=""
XVFB_ERROR=""

# True while the process runs. A child that has ended stays a zombie until it is waited for, so
# its state is read instead of relying on kill -0 alone.
pid_running()
{
    local pid=$1 stat
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    stat=${stat##*") "}
    [[ "${stat:0:1}" != Z ]]
}

# Polls until the process is gone; false if it still runs after SECONDS (a whole number). It looks
# at least once, so with 0 seconds it tells whether the process has ended already.
wait_for_pid_gone()
{
    local pid=$1 seconds=$2 tries
    for ((tries = seconds * 20; ; tries--)); do
        pid_running "$pid" || return 0
        ((tries > 0)) || return 1
        sleep 0.05
    done
}

# Starts a WIDTHxHEIGHT Xvfb on a display number that the server picks itself (-displayfd: it
# takes the first number nobody holds and writes it down once it accepts connections), waits until
# it answers, and exports DISPLAY for it; sets XVFB_PID and XVFB_DISPLAY. Its log goes to LOGDIR.
#
# XVFB_PID is set the moment Xvfb is started, so that an EXIT trap calling xvfb_stop takes it down
# even if the script is interrupted while waiting. Must run in the script's own shell, not in a
# $(...) subshell: only that shell can wait for the server. Further arguments give the server's
# screens instead of one WIDTHxHEIGHT screen of 24 bits ("-screen 0 1024x768x16 -screen 1 ...").
# shellcheck disable=SC2034 # XVFB_ERROR is read by the library that sources this file.
xvfb_start()
{
    local width=$1 height=$2 logdir=$3
    shift 3
    local screens=("$@")
    [[ ${#screens[@]} -gt 0 ]] || screens=(-screen 0 "${width}x${height}x24")
    local tries n="" log="$logdir/xvfb.log" numberfile="$logdir/xvfb.display"
    XVFB_ERROR=""
    : >"$numberfile"
    Xvfb -displayfd 3 "${screens[@]}" -noreset -nolisten tcp \
        3>"$numberfile" >"$log" 2>&1 &
    XVFB_PID=$!
    # A slow machine may take a while to start a server; a dead one is noticed at once.
    for ((tries = 600; tries > 0; tries--)); do
        pid_running "$XVFB_PID" || break
        read -r n <"$numberfile" || true
        if [[ "$n" =~ ^[0-9]+$ ]] && timeout 10 xdpyinfo -display ":$n" >/dev/null 2>&1; then
            XVFB_DISPLAY=":$n"
            export DISPLAY="$XVFB_DISPLAY"
            return 0
        fi
        sleep 0.1
    done
    xvfb_stop
    XVFB_ERROR="Xvfb did not start; its log says: $(cat "$log" 2>/dev/null)"
    return 1
}

# Ends the Xvfb that xvfb_start started, if any: SIGTERM, then SIGKILL if it is still there after
# 5 s. Safe to call twice, and from an EXIT trap.
xvfb_stop()
{
    [[ -n "$XVFB_PID" ]] || return 0
    kill "$XVFB_PID" 2>/dev/null || true
    wait_for_pid_gone "$XVFB_PID" 5 || kill -KILL "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    XVFB_DISPLAY=""
}

# Publishes the work area "x,y,width,height" on the private display's root window, as a desktop
# panel's window manager would; the game fits its window into it. False if there is no private
# display yet (so the user's own display is never touched) or xprop fails.
set_work_area()
{
    [[ -n "$XVFB_DISPLAY" ]] || return 1
    timeout 10 xprop -display "$XVFB_DISPLAY" -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$1"
}
