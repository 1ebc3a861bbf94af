#!/usr/bin/env bash
# On two monitors the game fills the work area of the primary one, and follows it when the
# primary monitor goes away and comes back. Xvfb has one output, so the two monitors are RandR
# monitors laid over it (xrandr --setmonitor); the X server does not announce those, so each
# change is announced by setting or clearing the primary output, as a real hot-plug would be.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"
command -v xrandr >/dev/null || fail "xrandr is not installed (scripts/install-deps.sh installs it)"

# Lays out the monitors: "left" at 0,0 and "right" at 1024,0, both 1024x768; the one named
# first is the primary one.
set_monitors()
{
    local primary=$1 other=$2 name
    for name in left right; do
        timeout 10 xrandr --delmonitor "$name" >/dev/null 2>&1 || true
    done
    local -A x=([left]=0 [right]=1024)
    timeout 10 xrandr --setmonitor "*$primary" "1024/270x768/200+${x[$primary]}+0" none \
        || fail "xrandr could not make monitor $primary"
    timeout 10 xrandr --setmonitor "$other" "1024/270x768/200+${x[$other]}+0" none \
        || fail "xrandr could not make monitor $other"
}

# Makes the X server announce a change of the screen's layout.
announce()
{
    timeout 10 xrandr "$@" || fail "xrandr $* failed"
}

xvfb_start 2048 "$RW_SCREEN_HEIGHT" "$RW_TMP" || fail "$XVFB_ERROR"
prepare_desktop
# One panel along the bottom of both monitors.
set_work_area "0,0,2048,$RW_WORKAREA_HEIGHT" || fail "could not set _NET_WORKAREA"
set_monitors right left
launch_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
expect_geometry "1024,0 1024x$RW_WORKAREA_HEIGHT" "the primary right-hand monitor's work area"

# The right-hand monitor is unplugged: the left one is the primary one now.
timeout 10 xrandr --delmonitor right || fail "xrandr could not remove monitor right"
set_monitors left right
timeout 10 xrandr --delmonitor right || fail "xrandr could not remove monitor right"
announce --output screen --primary
announce --noprimary
expect_geometry "0,0 1024x$RW_WORKAREA_HEIGHT" "the left-hand monitor's work area after the right one went"

# It comes back as the primary monitor.
set_monitors right left
announce --output screen --primary
announce --noprimary
expect_geometry "1024,0 1024x$RW_WORKAREA_HEIGHT" "the right-hand monitor's work area after it came back"
screenshot right >/dev/null

# The snow falls on the right-hand monitor, below the row of controls.
expect_still_running "after the monitors changed" "1024x698+1024+40"
timeout 10 xdotool key Return || fail "xdotool could not press Return"
expect_clean_exit "Return"
