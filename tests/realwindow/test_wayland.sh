#!/usr/bin/env bash
# The game on Wayland itself, under a real compositor: sway, headless, with no X server unless a
# case asks for the compositor's own (XWayland). Each case has a compositor of its own, so that
# no keyboard or output setting of one case reaches the next.
#
#   scale 1   the photograph covers the output, drawn 1:1; Enter leaves with 0
#   scale 2   the photograph covers the output at twice the size, and the window is drawn at the
#             output's resolution, not enlarged by the compositor; Enter leaves with 0
#   close     the compositor closes the window (swaymsg kill): the game leaves with 0
#   lost      the compositor ends under the game: the game says so and ends with 1
#   xwayland  with the compositor's X server at hand too, the game still draws on Wayland itself
#             (its window's shell is xdg_shell, not xwayland), asked for or by itself
#
# sway refuses to run as root, so as root the compositor, the game and the tools run as nobody
# (see wayland_lib.sh).
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=SCRIPTDIR/wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
rw_init "$@"
wl_init

for tool in sway swaymsg grim wtype Xwayland setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

# The photograph the game draws behind everything, 1024x768.
readonly PHOTO="$RW_PICTURES/../assets/background.jpg"
[[ -f "$PHOTO" ]] || fail "no background photograph at $PHOTO"
# The rows below the hit message, the exit button and the key box, in the game's own pixels.
readonly PLAYFIELD_TOP=40
readonly PLAYFIELD_HEIGHT=698
# The mean difference, in percent, between the playfield and the photograph above which the screen
# does not show the photograph: flakes and the player picture stay well below it (about 1), a
# screen of one colour is far above it (12 for grey).
readonly PHOTO_MISMATCH=4

SWAY_PID=""
KEYBOARD_PID=""
SWAY_IPC=""

sway_msg()
{
    as_user timeout 10 swaymsg -s "$SWAY_IPC" "$@"
}

stop_sway()
{
    stop_game
    if [[ -n "$KEYBOARD_PID" ]]; then
        kill "$KEYBOARD_PID" 2>/dev/null || true
        wait "$KEYBOARD_PID" 2>/dev/null || true
        KEYBOARD_PID=""
    fi
    if [[ -n "$SWAY_PID" ]]; then
        kill "$SWAY_PID" 2>/dev/null || true
        wait_for_pid_gone "$SWAY_PID" 10 || kill -KILL "$SWAY_PID" 2>/dev/null || true
        wait "$SWAY_PID" 2>/dev/null || true
        SWAY_PID=""
KEYBOARD_PID=""
    fi
    rm -f "$RUNTIME_DIR"/* 2>/dev/null || true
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

sway_answers()
{
    pid_running "$SWAY_PID" || fail "sway ended at start; its log says: $(tail -n 5 "$WL_HOME/sway.log")"
    WL_DISPLAY_NAME=$(find "$RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
    SWAY_IPC=$(find "$RUNTIME_DIR" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
    [[ -n "$WL_DISPLAY_NAME" && -n "$SWAY_IPC" ]] && sway_msg -t get_version >/dev/null 2>&1
}

# Starts sway with one WIDTHxHEIGHT output at SCALE, and its X server when XWAYLAND is "enable".
start_sway()
{
    local width=$1 height=$2 scale=$3 xwayland=${4:-disable}
    local config="$WL_HOME/sway.config"
    cat >"$config" <<EOF
default_border none
output HEADLESS-1 mode ${width}x${height} scale $scale
xwayland $xwayland
EOF
    chmod 644 "$config"
    WL_DISPLAY_NAME=""
    "${WL_USER_ENV[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$config" >"$WL_HOME/sway.log" 2>&1 &
    SWAY_PID=$!
    wait_until "$RW_PATIENCE" sway_answers || fail "sway did not answer within $RW_PATIENCE s"
    # The headless compositor has no keyboard, and each wtype brings one of its own: a key of a
    # keyboard that comes with it reaches a client only once the client has taken the keyboard,
    # which it does when told of it, too late. So one keyboard is there from the start, idle for
    # longer than any case takes (its one key comes long after the compositor is gone).
    (exec "${AS_USER[@]}" env -i XDG_RUNTIME_DIR="$RUNTIME_DIR" WAYLAND_DISPLAY="$WL_DISPLAY_NAME" \
        wtype -s 3600000 -k a) >/dev/null 2>&1 &
    KEYBOARD_PID=$!
    wait_until "$RW_PATIENCE" has_keyboard || fail "sway shows no keyboard of wtype after $RW_PATIENCE s"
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

has_keyboard()
{
    sway_msg -t get_inputs | grep -q '"type": "keyboard"'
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

# Takes a screenshot of the whole output as NAME into the screenshot folder and prints its path.
wayland_screenshot()
{
    local name=$1
    as_user timeout 30 grim "$WL_HOME/shot.png" || fail "grim could not take screenshot $name"
    cp "$WL_HOME/shot.png" "$RW_SHOTS/$name.png"
    echo "$RW_SHOTS/$name.png"
}

# Prints the mean difference, in percent, between the playfield of screenshot FILE and the
# photograph drawn at SCALE from the output's top-left corner.
photo_difference()
{
    local file=$1 scale=$2
    local region="$((1024 * scale))x$((PLAYFIELD_HEIGHT * scale))+0+$((PLAYFIELD_TOP * scale))"
    convert "$file" -crop "$region" +repage \( "$PHOTO" -filter Triangle -resize "$((scale * 100))%" -crop "$region" +repage \) \
        -compose difference -composite -colorspace gray -format '%[fx:round(mean*100)]' info:
}

photo_shown()
{
    local name=$1 scale=$2
    pid_running "$RW_GAME_PID" || fail "the game ended before it drew the photograph"
    RW_SHOT=$(wayland_screenshot "$name")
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

expect_xdg_shell()
{
    local shell
    shell=$(window_shell)
    [[ "$shell" == xdg_shell ]] || fail "the game's window has the shell \"$shell\", not xdg_shell: $1"
}

dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
chmod -R a+rwX "$dir"

# Scales 1 and 2, each on an output of 1024x768 of its window coordinates; Enter on the exit
# button, which has the focus at the start, leaves the game.
for scale in 1 2; do
    note "scale $scale"
    start_sway $((1024 * scale)) $((768 * scale)) "$scale"
    start_wayland_game "$dir"
    wait_for_photo "scale-$scale" "$scale"
    expect_xdg_shell "started with no X server"
    if [[ $scale -eq 2 ]]; then
        fine=$(finer_than_two_pixels "$RW_SHOT")
        note "pixels of detail finer than two: $fine"
        [[ "$fine" -gt 200 ]] \
            || fail "at scale 2 the hit message shows no detail finer than two pixels ($fine pixels): the compositor enlarged the window"
    fi
    as_user timeout 30 wtype -k Return || fail "wtype could not press Enter"
    expect_clean_exit "Enter at scale $scale"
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
