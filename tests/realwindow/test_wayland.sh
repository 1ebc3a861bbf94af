#!/usr/bin/env bash
# The game on Wayland itself, under a real compositor: sway, headless, with no X server unless a
# case asks for the compositor's own (XWayland). Each case has a compositor of its own, so that
# no keyboard or output setting of one case reaches the next.
#
#   scale 1   the photograph covers the output, drawn 1:1; Enter leaves with 0
#   scale 2   the photograph covers the output at twice the size, and the window is drawn at the
#             output's resolution, not enlarged by the compositor; Enter leaves with 0
#   scale 1.5 the photograph covers the output at 1.5 times the size; Enter leaves with 0
#   mouse     scales 1, 2 and 1.5 again, with a pointer (wayland_pointer_probe): a click on the player
#             picture does not end the game, nor does a press on the exit button, where a press on
#             the background would; the button's release then leaves with 0
#   close     the compositor closes the window (swaymsg kill): the game leaves with 0
#   lost      the compositor ends under the game: the game says so and ends with 1
#   xwayland  with the compositor's X server at hand too, the game still draws on Wayland itself
#             (its window's shell is xdg_shell, not xwayland), asked for or by itself
#
# sway refuses to run as root, so as root the compositor, the game and the tools run as nobody
# (scripts/sway_lib.sh). WAYLAND_POINTER_PROBE names the probe (CTest sets it).
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=SCRIPTDIR/../../scripts/sway_lib.sh
source "$(dirname "$0")/../../scripts/sway_lib.sh"
# shellcheck source=SCRIPTDIR/wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
rw_init "$@"

for tool in sway swaymsg grim wtype Xwayland setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
[[ -x "${WAYLAND_POINTER_PROBE:-}" ]] || fail "WAYLAND_POINTER_PROBE names no program (CTest sets it to the build's wayland_pointer_probe)"

# The photograph the game draws behind everything, 1024x768.
readonly PHOTO="$RW_PICTURES/../assets/background.jpg"
[[ -f "$PHOTO" ]] || fail "no background photograph at $PHOTO"
# The rows below the hit message, the exit button and the key box, in the game's own pixels.
readonly PLAYFIELD_TOP=40
readonly PLAYFIELD_HEIGHT=698
# The player picture's start place, and a point inside it, and the exit button's middle, in the
# game's pixels; a window that fills the output has them in its logical coordinates too.
readonly PLAYER_LEFT=700 PLAYER_TOP=450 PLAYER_WIDTH=75
readonly PLAYER_X=737 PLAYER_Y=478
readonly EXIT_X=268 EXIT_Y=16
# The mean difference, in percent, between the playfield and the photograph above which the screen
# does not show the photograph: flakes and the player picture stay well below it (about 1), a
# screen of one colour is far above it (12 for grey).
readonly PHOTO_MISMATCH=4

# The keyboard and the pointer that each compositor has from its start.
DEVICE_PIDS=()
wl_init
# The probe runs from a copy that the user can read wherever the build folder is.
cp "$WAYLAND_POINTER_PROBE" "$WL_HOME/wayland_pointer_probe"
chmod 755 "$WL_HOME/wayland_pointer_probe"

stop_sway()
{
    local pid
    stop_game
    for pid in "${DEVICE_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    DEVICE_PIDS=()
    sway_stop
}
# The compositor goes first, then what rw_cleanup takes down, with the script's own exit status.
wayland_cleanup()
{
    local status=$?
    stop_sway
    set +e
    (exit "$status")
    rw_cleanup
}
trap wayland_cleanup EXIT

# Starts sway with one WIDTHxHEIGHT output at SCALE, and its X server when XWAYLAND is "enable",
# and a keyboard and a pointer.
start_sway()
{
    sway_start "$@" || fail "$SWAY_ERROR"
    # The headless compositor has no keyboard and no pointer, and each wtype or probe brings one
    # of its own: its input reaches a client only once the client has taken the seat's keyboard or
    # pointer, which it does when told of it, too late. And a pointer that goes takes the seat's
    # pointer with it, so a button pressed by one probe could not be released by the next. So a
    # keyboard and a pointer are there from the start, idle for longer than any case takes (the
    # keyboard's one key comes long after the compositor is gone).
    (exec "${WL_SESSION[@]}" wtype -s 3600000 -k a) >/dev/null 2>&1 &
    DEVICE_PIDS+=($!)
    (exec "${WL_SESSION[@]}" "$WL_HOME/wayland_pointer_probe" hold) >/dev/null 2>"$RW_TMP/hold.err" &
    DEVICE_PIDS+=($!)
    wait_until "$RW_PATIENCE" has_input keyboard || fail "sway shows no keyboard of wtype after $RW_PATIENCE s"
    wait_until "$RW_PATIENCE" has_input pointer \
        || fail "sway shows no pointer of wayland_pointer_probe after $RW_PATIENCE s: $(cat "$RW_TMP/hold.err")"
}

# Prints the X display sway holds for XWayland, which it starts at the first X client: the one
# whose lock file holds sway's process id.
xwayland_display()
{
    local lock
    for lock in /tmp/.X*-lock; do
        if [[ $(tr -d ' \n\0' <"$lock" 2>/dev/null) == "$SWAY_PID" ]]; then
            lock=${lock#/tmp/.X}
            echo ":${lock%-lock}"
            return 0
        fi
    done
    return 1
}

# True if the compositor lists an input device of TYPE ("keyboard", "pointer").
has_input()
{
    sway_msg -t get_inputs | grep -q "\"type\": \"$1\""
}

# Does what the pointer probe's arguments say (click X Y, press X Y, release).
pointer()
{
    wl_as_user timeout 30 "$WL_HOME/wayland_pointer_probe" "$@" || fail "wayland_pointer_probe could not $*"
}

# Prints the shell of the game's window as sway names it ("xdg_shell", "xwayland"), or nothing
# while it has none.
window_shell()
{
    sway_msg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]):
        print(node.get("shell", ""))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$RW_GAME_PID"
}

game_window_listed()
{
    pid_running "$RW_GAME_PID" || fail "the game ended before it showed a window"
    [[ -n "$(window_shell)" ]]
}

# Takes a screenshot of the whole output as NAME into the screenshot folder and prints its path:
# lib.sh's screenshot on Wayland, so that its checks on screenshots (expect_still_running) work
# here too.
screenshot()
{
    local name=$1
    sway_screenshot "$RW_SHOTS/$name.png" || fail "grim could not take screenshot $name"
    echo "$RW_SHOTS/$name.png"
}

# A scale is given as a whole number or a fraction (3/2), and lengths at it as LENGTH * $scale,
# which bash works out left to right: floor(LENGTH * 3 / 2), the game's rule.

# Prints SCALE as a decimal number (1.5), as sway takes it.
decimal()
{
    awk -v scale="$1" 'BEGIN { split(scale, part, "/"); print part[1] / (part[2] == "" ? 1 : part[2]) }'
}

# Prints the playfield at SCALE as a region of a screenshot.
playfield_at()
{
    local scale=$1
    echo "$((1024 * $scale))x$((PLAYFIELD_HEIGHT * $scale))+0+$((PLAYFIELD_TOP * $scale))"
}

# Prints the mean difference, in percent, between the playfield of screenshot FILE and the
# photograph drawn at SCALE from the output's top-left corner.
photo_difference()
{
    local file=$1 scale=$2
    local region
    region=$(playfield_at "$scale")
    convert "$file" -crop "$region" +repage \( "$PHOTO" -filter Triangle -resize "$((100 * $scale))%" -crop "$region" +repage \) \
        -compose difference -composite -colorspace gray -format '%[fx:round(mean*100)]' info:
}

photo_shown()
{
    local name=$1 scale=$2
    pid_running "$RW_GAME_PID" || fail "the game ended before it drew the photograph"
    RW_SHOT=$(screenshot "$name")
    [[ $(photo_difference "$RW_SHOT" "$scale") -lt $PHOTO_MISMATCH ]]
}

# Waits for the game's window and for the photograph to cover the output at SCALE.
wait_for_photo()
{
    local name=$1 scale=$2
    wait_until "$RW_PATIENCE" game_window_listed \
        || fail "the compositor lists no window of the game after $RW_PATIENCE s"
    wait_until "$RW_PATIENCE" photo_shown "$name" "$scale" \
        || fail "the screen ($RW_SHOT) does not show the photograph at scale $scale after $RW_PATIENCE s: it differs by $(photo_difference "$RW_SHOT" "$scale") %"
}

# Prints how many pixels of the hit message's box, at scale 2, differ from what the same box
# shows with each 2x2 block of pixels made one: none where the compositor enlarged a picture drawn
# at scale 1, many where the text and the frame were drawn at the output's resolution.
finer_than_two_pixels()
{
    local file=$1 region="440x60+0+0"
    convert "$file" -crop "$region" +repage \( +clone -sample 50% -sample 200% \) \
        -compose difference -composite -colorspace gray -threshold 10% -format '%[fx:round(mean*w*h)]' info:
}

# True once screenshot NAME shows the player picture at its start place at SCALE (the first tick
# puts it there); keeps what it saw in RW_PLAYER_SEEN.
player_at_start()
{
    local name=$1 scale=$2 left top width
    pid_running "$RW_GAME_PID" || fail "the game ended before the player picture reached its start place"
    RW_PLAYER_SEEN=$(scaled_player_box "$name" "$(playfield_at "$scale")")
    read -r left top width <<<"${RW_PLAYER_SEEN:-none 0 0}"
    [[ "$left" == $((PLAYER_LEFT * $scale)) && "$top" -ge $((PLAYER_TOP * $scale)) && "$top" -le $(((PLAYER_TOP + 2) * $scale)) ]] \
        && ((width >= PLAYER_WIDTH * $scale - 1 && width <= PLAYER_WIDTH * $scale + 1))
}

# True if screenshot NAME shows no flake at or above the point X,Y of the game's pixels at SCALE,
# as no_flake_near tells on X11: a press on a flake does nothing. Flakes only fall, so nothing
# below the point is looked at; nor are the window's top two rows, where the exit button's white
# edge lies.
no_flake_at()
{
    local name=$1 x=$2 y=$3 scale=$4 top
    top=$((y > 57 ? y - 55 : 2))
    [[ $(white_count "$(screenshot "$name")" "$((41 * $scale))x$(((y + 2 - top) * $scale))+$(((x - 20) * $scale))+$((top * $scale))") -eq 0 ]]
}

# Presses the left button at X,Y of the game's pixels at SCALE, with the probe's COMMAND (click,
# press), once no flake is there.
pointer_at()
{
    local command=$1 x=$2 y=$3 scale=$4
    wait_until "$RW_PATIENCE" no_flake_at "before-$command-$x-$y-$(decimal "$scale")" "$x" "$y" "$scale" \
        || fail "a flake stayed at $x,$y for $RW_PATIENCE s"
    pointer "$command" "$x" "$y"
}

expect_xdg_shell()
{
    local shell
    shell=$(window_shell)
    [[ "$shell" == xdg_shell ]] || fail "the game's window has the shell \"$shell\", not xdg_shell: $1"
}

dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
chmod -R a+rwX "$dir"

# Scales 1, 2 and 1.5, each on an output of 1024x768 of its window coordinates; Enter on the exit
# button, which has the focus at the start, leaves the game. sway 1.7 tells a window of a
# fractional scale only the whole one above (2): SDL then shows a buffer of 1.5 times the window's
# size through a viewport, and the game draws at that ratio, the photograph 1.5 times as large,
# not at 2 and cut off.
for scale in 1 2 3/2; do
    note "scale $scale"
    start_sway $((1024 * $scale)) $((768 * $scale)) "$(decimal "$scale")"
    start_wayland_game "$dir"
    wait_for_photo "scale-$(decimal "$scale")" "$scale"
    expect_xdg_shell "started with no X server"
    if [[ $scale == 2 ]]; then
        fine=$(finer_than_two_pixels "$RW_SHOT")
        note "pixels of detail finer than two: $fine"
        [[ "$fine" -gt 200 ]] \
            || fail "at scale 2 the hit message shows no detail finer than two pixels ($fine pixels): the compositor enlarged the window"
    fi
    wl_as_user timeout 30 wtype -k Return || fail "wtype could not press Enter"
    expect_clean_exit "Enter at scale $scale"
    stop_sway
done

# The same scales with the pointer: the positions in the game's pixels are the window's logical
# ones at every scale. The press on the exit button does nothing until its release, where one
# beside the button, on the background, would end the game at once.
for scale in 1 2 3/2; do
    note "mouse at scale $scale"
    start_sway $((1024 * $scale)) $((768 * $scale)) "$(decimal "$scale")"
    start_wayland_game "$dir"
    wait_for_photo "mouse-$(decimal "$scale")" "$scale"
    wait_until "$RW_PATIENCE" player_at_start "mouse-player-$(decimal "$scale")" "$scale" \
        || fail "the player picture is not at its start place at scale $scale (last seen: ${RW_PLAYER_SEEN:-nowhere})"
    pointer_at click "$PLAYER_X" "$PLAYER_Y" "$scale"
    expect_still_running "a click on the player picture at $PLAYER_X,$PLAYER_Y at scale $scale" "$(playfield_at "$scale")"
    pointer_at press "$EXIT_X" "$EXIT_Y" "$scale"
    expect_still_running "a press on the exit button at $EXIT_X,$EXIT_Y at scale $scale" "$(playfield_at "$scale")"
    pointer release
    expect_clean_exit "the release of the exit button at scale $scale"
    stop_sway
done

note "the compositor's close"
start_sway 1024 768 1
start_wayland_game "$dir"
wait_for_photo close 1
sway_msg "[pid=$RW_GAME_PID] kill" >/dev/null || fail "swaymsg could not close the game's window"
expect_clean_exit "the compositor's close"
stop_sway

note "the compositor ends"
start_sway 1024 768 1
start_wayland_game "$dir"
wait_for_photo lost 1
kill "$SWAY_PID"
wait_for_exit "$RW_PATIENCE" || fail "the game still runs $RW_PATIENCE s after the compositor ended"
[[ "$RW_EXIT_CODE" -eq 1 ]] || fail "the game ended with code $RW_EXIT_CODE when the compositor ended, not 1"
grep -q 'connection to the Wayland compositor was lost' "$RW_TMP/game-$RW_GAME_RUN.err" \
    || fail "the game did not say on standard error that the compositor was lost: $(cat "$RW_TMP/game-$RW_GAME_RUN.err")"
stop_sway

# With XWayland at hand the game still draws on Wayland, asked for or by itself.
for driver in wayland ""; do
    note "xwayland, SDL_VIDEODRIVER=\"$driver\""
    start_sway 1024 768 1 enable
    xdisplay=$(xwayland_display) || fail "sway holds no X display for XWayland"
    start_wayland_game "$dir" DISPLAY="$xdisplay" ${driver:+SDL_VIDEODRIVER=$driver}
    wait_for_photo "xwayland-${driver:-default}" 1
    expect_xdg_shell "XWayland runs on $xdisplay, SDL_VIDEODRIVER=\"$driver\""
    sway_msg "[pid=$RW_GAME_PID] kill" >/dev/null || fail "swaymsg could not close the game's window"
    expect_clean_exit "the compositor's close"
    stop_sway
done

note "passed"
