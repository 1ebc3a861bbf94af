#!/usr/bin/env bash
# The game on every kind of display, and under every way its window is taken from it: each row of
# the table below starts a fresh X server, runs the game there and checks what a user would see.
# Where the game can be shown it is drawn right and ends with code 0; where it cannot, it says why
# in one line on standard error and ends with code 1.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"
command -v wmctrl >/dev/null || fail "wmctrl is not installed (scripts/install-deps.sh installs it)"

readonly SCREEN_24=(-screen 0 "${RW_SCREEN_WIDTH}x${RW_SCREEN_HEIGHT}x24")
RW_WM_STATE=""
RW_ROW=""
RW_PANEL_PID=""
RW_PANEL_WINDOW=""

# Ends what the last row started.
end_row()
{
    if [[ -n "$RW_PANEL_PID" ]]; then
        kill "$RW_PANEL_PID" 2>/dev/null || true
        wait "$RW_PANEL_PID" 2>/dev/null || true
        RW_PANEL_PID=""
    fi
    stop_game
    stop_window_manager
    xvfb_stop
}

# Runs the game without waiting for a window, with the environment settings given, and keeps its
# exit code in RW_EXIT_CODE; the program must end by itself.
run_game_unseen()
{
    local dir
    dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
    next_game_run
    RW_EXIT_CODE=0
    (cd "$dir" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout "$RW_PATIENCE" "$RW_GAME") \
        >"$RW_TMP/game-$RW_GAME_RUN.out" 2>"$RW_TMP/game-$RW_GAME_RUN.err" || RW_EXIT_CODE=$?
    cp "$RW_TMP/game-$RW_GAME_RUN.err" "$RW_SHOTS/$RW_ROW-stderr.txt"
}

# Checks a start-up that cannot show the game: code 1 and one line on standard error that holds
# each of the given phrases.
expect_refused()
{
    local err="$RW_TMP/game-$RW_GAME_RUN.err" phrase
    [[ "$RW_EXIT_CODE" -ne 124 ]] || fail "the game still ran $RW_PATIENCE s after it started"
    [[ "$RW_EXIT_CODE" -eq 1 ]] || fail "the game ended with code $RW_EXIT_CODE, not 1"
    [[ $(wc -l <"$err") -eq 1 ]] || fail "the game did not say why in exactly one line: $(cat "$err")"
    for phrase in "$@"; do
        grep -qF -- "$phrase" "$err" || fail "its message does not say \"$phrase\": $(cat "$err")"
    done
    note "$RW_ROW: $(cat "$err")"
}

expect_no_x_error()
{
    if grep -q "X Error" "$RW_TMP/game-$RW_GAME_RUN.err"; then
        fail "the game reported an X error: $(cat "$RW_TMP/game-$RW_GAME_RUN.err")"
    fi
}

player_seen()
{
    pid_running "$RW_GAME_PID" || fail "the game ended before the player picture was seen"
    RW_PLAYER_SEEN=$(player_box "$(screenshot "$RW_ROW")")
    [[ -n "$RW_PLAYER_SEEN" ]]
}

end_with_return()
{
    timeout 10 xdotool key Return || fail "xdotool could not press Return"
    expect_clean_exit "Return"
}

window_state()
{
    RW_WM_STATE=$(timeout 10 xprop -id "$RW_GAME_WINDOW" _NET_WM_STATE 2>/dev/null || true)
}

maximised_not_full_screen()
{
    window_state
    [[ "$RW_WM_STATE" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$RW_WM_STATE" == *_NET_WM_STATE_MAXIMIZED_HORZ* \
        && "$RW_WM_STATE" != *_NET_WM_STATE_FULLSCREEN* ]]
}

# The rows. Each starts its own X server and leaves it to end_row.

# Drawn right at DEPTH bits: the background covers the window and the player picture's deep-blue
# sky is found where it belongs, so the channels reach the screen in their places.
drawn_at_depth()
{
    start_xvfb -screen 0 "${RW_SCREEN_WIDTH}x${RW_SCREEN_HEIGHT}x$1"
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    wait_until "$RW_PATIENCE" player_seen || fail "the player picture was not seen at $1 bits"
    end_with_return
}

refused_at_depth()
{
    start_xvfb -screen 0 "${RW_SCREEN_WIDTH}x${RW_SCREEN_HEIGHT}x$1"
    run_game_unseen
    expect_refused "cannot start" "$1-bit" "-screen 0 1024x768x24"
}

refused_video_driver()
{
    start_xvfb "${SCREEN_24[@]}"
    run_game_unseen SDL_VIDEODRIVER="$1"
    expect_refused "cannot start" "\"$1\"" "SDL_VIDEODRIVER"
}

# The same without any display: the driver is what is named, not the missing DISPLAY.
refused_video_driver_without_display()
{
    run_game_unseen -u DISPLAY SDL_VIDEODRIVER="$1"
    expect_refused "cannot start" "\"$1\"" "SDL_VIDEODRIVER"
}

closed_by_another_program()
{
    start_xvfb "${SCREEN_24[@]}"
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    timeout 10 xdotool windowclose "$RW_GAME_WINDOW" || fail "xdotool could not destroy the window"
    expect_clean_exit "another program destroyed its window"
    expect_no_x_error
}

closed_by_the_window_manager()
{
    start_xvfb "${SCREEN_24[@]}"
    start_window_manager
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    timeout 10 wmctrl -i -c "$RW_GAME_WINDOW" || fail "wmctrl could not close the window"
    expect_clean_exit "the window manager closed its window"
    expect_no_x_error
}

# DISPLAY=:N.1 names the second screen: the window is made there, in that screen's work area.
on_the_second_screen()
{
    start_xvfb "${SCREEN_24[@]}" -screen 1 1280x1024x24
    XVFB_DISPLAY="$XVFB_DISPLAY.1"
    export DISPLAY="$XVFB_DISPLAY"
    set_work_area "0,0,1280,994" || fail "could not set the second screen's work area"
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    expect_geometry "0,0 1280x994" "in the second screen's work area"
    local root window_root
    root=$(timeout 10 xwininfo -root | awk '/Window id:/ { print $4 }')
    window_root=$(timeout 10 xwininfo -tree -id "$RW_GAME_WINDOW" | awk '/Root window id:/ { print $4 }')
    [[ "$window_root" == "$root" ]] || fail "the window is on the screen of root $window_root, not on $DISPLAY ($root)"
    end_with_return
}

# Two 1920x1080 monitors side by side under openbox, a 40-pixel panel along the bottom of the
# right one only. The desktop's one work area loses those 40 pixels across the whole screen, but
# openbox maximises the window over the whole left monitor: the game paints and takes presses on
# all of that, down to its bottom row. The panel is an xmessage window given a strut.
panel_on_the_other_monitor()
{
    start_xvfb -screen 0 3840x1080x24
    timeout 10 xrandr --setmonitor "*left" 1920/500x1080/300+0+0 none || fail "xrandr could not make the left monitor"
    timeout 10 xrandr --setmonitor right 1920/500x1080/300+1920+0 none || fail "xrandr could not make the right monitor"
    start_window_manager
    xmessage -geometry 1920x40+1920+1040 panel >/dev/null 2>&1 &
    RW_PANEL_PID=$!
    wait_until "$RW_PATIENCE" panel_window_found || fail "the panel window did not appear"
    timeout 10 xprop -id "$RW_PANEL_WINDOW" -f _NET_WM_STRUT_PARTIAL 32c \
        -set _NET_WM_STRUT_PARTIAL "0,0,0,40,0,0,0,0,0,0,1920,3839" || fail "could not give the panel its strut"
    wait_until "$RW_PATIENCE" work_area_is "0, 0, 3840, 1040" || fail "openbox did not take the panel's strut"
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    expect_geometry "0,0 1920x1080" "maximised over the left monitor"
    # The snow falls through the bottom rows too: they are the game's, not left black.
    expect_still_running "the start on two monitors" "1920x40+0+1040"
    end_with_return
}


panel_window_found()
{
    RW_PANEL_WINDOW=$(timeout 10 xdotool search --classname xmessage 2>/dev/null | head -n 1) || return 1
    [[ -n "$RW_PANEL_WINDOW" ]]
}

work_area_is()
{
    [[ "$(timeout 10 xprop -root _NET_WORKAREA 2>/dev/null)" == "_NET_WORKAREA(CARDINAL) = $1"* ]]
}

# Another program changes the window manager's state of the window; the game puts it back.
# Whether it did is looked at once the game has drawn three fresh frames since, and then only
# until the window manager has carried out what the game asked.
state_undone()
{
    local change=$1
    start_xvfb "${SCREEN_24[@]}"
    start_window_manager
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    wait_until "$RW_PATIENCE" maximised_not_full_screen || fail "the window is not maximised at the start: $RW_WM_STATE"
    timeout 10 wmctrl -i -r "$RW_GAME_WINDOW" -b "$change" || fail "wmctrl could not change the state ($change)"
    expect_still_running "the state change $change"
    wait_until "$RW_PATIENCE" maximised_not_full_screen \
        || fail "after $change the window stays in the state $RW_WM_STATE"
    end_with_return
}

# A copy of the game named NAME shows that name in WM_NAME too, as the given TYPE of text.
titled()
{
    local name=$1 type=$2 game=$RW_GAME wm_name
    cp "$RW_GAME" "$RW_TMP/$name" || fail "could not copy the game as $name"
    RW_GAME="$RW_TMP/$name"
    start_xvfb "${SCREEN_24[@]}"
    start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
    RW_GAME=$game
    wm_name=$(LC_ALL=C.UTF-8 timeout 10 xprop -id "$RW_GAME_WINDOW" WM_NAME)
    [[ "$wm_name" == "WM_NAME($type) = \"$name\"" ]] || fail "WM_NAME is $wm_name, not \"$name\" as $type"
    end_with_return
}

# row NAME CHECK [ARGUMENTS...]
row()
{
    RW_ROW=$1
    shift
    note "row $RW_ROW"
    "$@"
    end_row
}

row depth-15 drawn_at_depth 15
row depth-16 drawn_at_depth 16
row depth-24 drawn_at_depth 24
row depth-30 drawn_at_depth 30
row depth-8 refused_at_depth 8
row driver-dummy refused_video_driver dummy
row driver-offscreen refused_video_driver offscreen
row driver-offscreen-without-display refused_video_driver_without_display offscreen
row closed-by-xdotool closed_by_another_program
row closed-by-window-manager closed_by_the_window_manager
row second-screen on_the_second_screen
row panel-on-the-other-monitor panel_on_the_other_monitor
row full-screen state_undone add,fullscreen
row un-maximised state_undone remove,maximized_vert,maximized_horz
# The title is the program's code-page text, so of the non-ASCII Latin-1 characters only those the
# code page has (such as ×) can be in it.
row title-cjk titled 雪花遊戲 COMPOUND_TEXT
row title-latin-1 titled snow×2 STRING
