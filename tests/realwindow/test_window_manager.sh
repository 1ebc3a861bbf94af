#!/usr/bin/env bash
# Under a window manager (openbox) the game window comes up maximised, borderless and fitted to
# the work area; its maximised state taken away and the window moved away, by another program or
# by the window manager's Alt+drag, it fits itself back and is maximised again.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"
command -v wmctrl >/dev/null || fail "wmctrl is not installed (scripts/install-deps.sh installs it)"

# Waits for the game window's _NET_WM_STATE to hold both maximised states.
expect_maximised()
{
    wait_until "$RW_PATIENCE" maximised || fail "the window is not maximised $1: $RW_WM_STATE"
}

RW_WM_STATE=""

maximised()
{
    RW_WM_STATE=$(timeout 10 xprop -id "$RW_GAME_WINDOW" _NET_WM_STATE 2>/dev/null || true)
    [[ "$RW_WM_STATE" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$RW_WM_STATE" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

unmaximise()
{
    timeout 10 wmctrl -i -r "$RW_GAME_WINDOW" -b remove,maximized_vert,maximized_horz \
        || fail "wmctrl could not take the maximised state away"
}

start_xvfb
start_window_manager
start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
# Openbox publishes its own work area: the whole screen, as there is no panel.
work_area="0,0 ${RW_SCREEN_WIDTH}x$RW_SCREEN_HEIGHT"
expect_geometry "$work_area" "at the start"
expect_maximised "at the start"
frame=$(timeout 5 xprop -id "$RW_GAME_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null || true)
[[ "$frame" != *"= "* || "$frame" == *"= 0, 0, 0, 0"* ]] || fail "the window has a frame: $frame"

unmaximise
timeout 10 xdotool windowmove "$RW_GAME_WINDOW" 100 100 || fail "xdotool could not move the window"
expect_geometry "$work_area" "after another program moved it to 100,100"
expect_maximised "after it was moved back"

# Openbox moves a window while Alt and the left button are held over it; the press is the
# window manager's, not the game's. The game asks for the maximised state again as soon as it is
# taken away, and openbox does not move a maximised window: whether the drag began before that or
# not, the window ends where it belongs.
unmaximise
timeout 20 xdotool mousemove --sync 500 500 keydown alt mousedown 1 sleep 0.1 mousemove 520 520 \
    sleep 0.1 mousemove 650 600 || fail "xdotool could not drag the window"
timeout 10 xdotool mouseup 1 keyup alt || fail "xdotool could not end the drag"
expect_geometry "$work_area" "after an Alt+drag"
expect_maximised "after the Alt+drag"
screenshot after-drag >/dev/null

expect_still_running "after the window was moved"
timeout 10 xdotool key Return || fail "xdotool could not press Return"
expect_clean_exit "Return"
