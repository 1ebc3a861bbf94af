#!/usr/bin/env bash
# The game on Wayland at a fractional output scale, under a compositor that tells the window its
# exact scale (wp_fractional_scale_v1) and offers viewports (wp_viewporter): KWin, headless, with
# one output of 1280x800 in its own coordinates at 1.25, 1.5 and 1.75. For each scale, a game of
# its own:
#   buffer    the game draws its window at the output's resolution: a buffer of 1280x800 times the
#             scale, at buffer scale 1, shown through its viewport at 1280x800 (read from the
#             game's own Wayland traffic, WAYLAND_DEBUG). KWin tells a new window 1 first and the
#             output's scale once the window is on the output, so this also shows the game
#             following a change of the scale while it runs.
#   layout    the 1024x768 photograph, drawn at its own size in the game's pixels, ends at the
#             screen column and row the floor rule puts its edges on: floor(1024 * scale),
#             floor(768 * scale); the form's colour lies beyond
#   exit      at 1.5 Enter ends the game with 0
#   mouse     at 1.25 and 1.75 a click maps by the floor rule: one on the player picture's last
#             column or row (774, 506 in window coordinates: it lies at 700,450, 75x57) is the
#             picture's, which does nothing; one on the column or row just beyond it is the
#             background's, which ends the game with 0
#
# KWin runs as nobody with a session bus of its own, where its screenshots are asked for.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=SCRIPTDIR/wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"
rw_init "$@"
wl_init

for tool in kwin_wayland dbus-run-session dbus-send wayland-info python3 setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
# The screenshots are taken by Debian's python3, as the user.
"${WL_USER_ENV[@]}" python3 -c 'import dbus' 2>/dev/null || fail "python3-dbus is not installed (scripts/install-deps.sh installs it)"
[[ -x "${KWIN_FAKE_INPUT:-}" ]] || fail "KWIN_FAKE_INPUT names no program (ctest sets it to the built kwin_fake_input)"

readonly OUTPUT_WIDTH=1280
readonly OUTPUT_HEIGHT=800
readonly DESKTOP_COLOUR="#3A6EA5"
# Linux's key code of Enter.
readonly ENTER_KEY=28
# Points on the player picture's last column and row, and just beyond them, in the window's
# coordinates (the game's own at any scale); a flake may cover one of the latter, so there are
# several.
readonly PLAYER_EDGE_POINTS=("774 478" "737 506")
readonly BEYOND_PLAYER_POINTS=("775 478" "737 507" "775 460" "710 507" "775 495")

KWIN_SESSION_PID=""
KWIN_PID=""
FAKE_DEVICE_PID=""
# The output's scale as KWin takes it, and as a fraction.
SCALE=""
SCALE_NUMERATOR=1
SCALE_DENOMINATOR=1

# The package gives kwin_wayland a file capability (CAP_SYS_RESOURCE); where that is outside the
# bounding set (in a container) running it fails with "Operation not permitted". A plain copy has
# none. It keeps its name: KWin loads its own Qt platform only into a program called kwin_wayland.
cp "$(command -v kwin_wayland)" "$WL_HOME/kwin_wayland"
chmod 755 "$WL_HOME/kwin_wayland"
cp "$(dirname "$0")/kwin_screenshot.py" "$WL_HOME/kwin_screenshot.py"
cp "$KWIN_FAKE_INPUT" "$WL_HOME/kwin_fake_input"
chmod 755 "$WL_HOME/kwin_screenshot.py" "$WL_HOME/kwin_fake_input"

stop_kwin()
{
    stop_game
    if [[ -n "$FAKE_DEVICE_PID" ]]; then
        kill "$FAKE_DEVICE_PID" 2>/dev/null || true
        wait "$FAKE_DEVICE_PID" 2>/dev/null || true
        FAKE_DEVICE_PID=""
    fi
    if [[ -n "$KWIN_PID" ]]; then
        kill "$KWIN_PID" 2>/dev/null || true
        wait_for_pid_gone "$KWIN_PID" 10 || kill -KILL "$KWIN_PID" 2>/dev/null || true
        KWIN_PID=""
    fi
    # The session's bus ends with KWin.
    if [[ -n "$KWIN_SESSION_PID" ]]; then
        wait_for_pid_gone "$KWIN_SESSION_PID" 10 || kill "$KWIN_SESSION_PID" 2>/dev/null || true
        wait "$KWIN_SESSION_PID" 2>/dev/null || true
        KWIN_SESSION_PID=""
    fi
    rm -rf "${WL_RUNTIME_DIR:?}"/* "$WL_HOME/bus" "$WL_HOME/kwin.pid"
}
# KWin goes first, then what rw_cleanup takes down, with the script's own exit status.
kwin_cleanup()
{
    local status=$?
    stop_kwin
    set +e
    (exit "$status")
    rw_cleanup
}
trap kwin_cleanup EXIT

kwin_answers()
{
    pid_running "$KWIN_SESSION_PID" || fail "KWin ended at start; its log says: $(tail -n 5 "$WL_HOME/kwin.log")"
    [[ -S "$WL_RUNTIME_DIR/$WL_DISPLAY_NAME" && -s "$WL_HOME/bus" && -s "$WL_HOME/kwin.pid" ]] || return 1
    KWIN_PID=$(cat "$WL_HOME/kwin.pid")
    # The screenshot interface is there once KWin's effects are loaded.
    wl_as_user timeout 10 dbus-send --bus="$(cat "$WL_HOME/bus")" --print-reply --dest=org.kde.KWin /org/kde/KWin/ScreenShot2 \
        org.freedesktop.DBus.Properties.Get string:org.kde.KWin.ScreenShot2 string:Version >/dev/null 2>&1
}

has_pointer()
{
    wl_as_user timeout 10 wayland-info 2>/dev/null | grep -q 'capabilities:.*pointer'
}

# Starts KWin with its one output at SCALE (given also as NUMERATOR and DENOMINATOR), and lets
# this client's fake input and screenshots in.
start_kwin()
{
    SCALE=$1
    SCALE_NUMERATOR=$2
    SCALE_DENOMINATOR=$3
    WL_DISPLAY_NAME=wayland-snowfall
    WL_SESSION=("${WL_USER_ENV[@]}" WAYLAND_DISPLAY="$WL_DISPLAY_NAME")
    # The session's shell writes down the bus's address and its own process id, which KWin takes on.
    # shellcheck disable=SC2016
    "${WL_USER_ENV[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
        dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/bus"; echo $$ >"$HOME/kwin.pid"; exec "$HOME/kwin_wayland" "$@"' kwin \
        --virtual --width "$OUTPUT_WIDTH" --height "$OUTPUT_HEIGHT" --scale "$SCALE" --socket "$WL_DISPLAY_NAME" \
        >"$WL_HOME/kwin.log" 2>&1 &
    KWIN_SESSION_PID=$!
    wait_until "$RW_PATIENCE" kwin_answers || fail "KWin did not answer within $RW_PATIENCE s; its log says: $(tail -n 5 "$WL_HOME/kwin.log")"
    # A pointer and a keyboard that the game finds there when it starts (see kwin_fake_input.cpp).
    (exec "${WL_SESSION[@]}" "$WL_HOME/kwin_fake_input" hold) >/dev/null 2>&1 &
    FAKE_DEVICE_PID=$!
    wait_until "$RW_PATIENCE" has_pointer || fail "KWin shows no pointer of the fake device after $RW_PATIENCE s"
}

# Logical length X at the current scale in device pixels: floor(X * scale); and rounded, halves
# up, as a buffer's size.
device()
{
    echo $(($1 * SCALE_NUMERATOR / SCALE_DENOMINATOR))
}
rounded_device()
{
    echo $(((2 * $1 * SCALE_NUMERATOR + SCALE_DENOMINATOR) / (2 * SCALE_DENOMINATOR)))
}

# Takes a screenshot of the whole output as NAME into the screenshot folder and prints its path.
kwin_screenshot()
{
    local name=$1 size
    size=$(wl_as_user timeout 150 python3 "$WL_HOME/kwin_screenshot.py" "$(cat "$WL_HOME/bus")" "$WL_HOME/shot.raw") \
        || fail "KWin took no screenshot $name"
    convert -size "${size/ /x}" -depth 8 "BGRA:$WL_HOME/shot.raw" -alpha off "$RW_SHOTS/$name.png" \
        || fail "could not convert screenshot $name"
    echo "$RW_SHOTS/$name.png"
}

# The last of the game's Wayland requests that match the extended regular expression given, from
# its standard error.
last_request()
{
    grep -E -- "-> .*$1" "$RW_TMP/game-$RW_GAME_RUN.err" | tail -n 1 | sed 's/^[^>]*> //'
}

# The game's window's surface: the one the game gave a viewport.
game_surface()
{
    last_request 'get_viewport\(' | sed -n 's/.*wl_surface@\([0-9]*\))$/\1/p'
}

# True once the game's last frame buffer (XRGB8888, format 1: the cursor's are ARGB) has the
# output's size in device pixels, and the window's surface, the one the game gave a viewport, has
# buffer scale 1 and shows it through the viewport at the output's size in its own coordinates.
drawn_at_output_resolution()
{
    local width height surface
    pid_running "$RW_GAME_PID" || fail "the game ended before it drew at scale $SCALE"
    width=$(rounded_device "$OUTPUT_WIDTH")
    height=$(rounded_device "$OUTPUT_HEIGHT")
    surface=$(game_surface)
    RW_BUFFER_SEEN="$(last_request 'create_buffer\(.*, 1\)$') / $(last_request "wl_surface@$surface\.set_buffer_scale\(") / $(last_request 'set_destination\(')"
    [[ -n "$surface" ]] \
        && [[ "$(last_request 'create_buffer\(.*, 1\)$')" =~ create_buffer\(new\ id\ wl_buffer@[0-9]+,\ 0,\ $width,\ $height, ]] \
        && [[ "$(last_request "wl_surface@$surface\.set_buffer_scale\(")" == *"set_buffer_scale(1)" ]] \
        && [[ "$(last_request 'set_destination\(')" == *"set_destination($OUTPUT_WIDTH, $OUTPUT_HEIGHT)" ]]
}

# True once the photograph's right edge lies on column floor(1024 * scale) and its bottom edge on
# row floor(768 * scale): the form's colour, which is nowhere in the photograph, begins there.
photo_edges_in_place()
{
    local shot right bottom count left top
    pid_running "$RW_GAME_PID" || fail "the game ended before it drew the photograph"
    shot=$(kwin_screenshot "$1")
    RW_SHOT=$shot
    right=$(device 1024)
    bottom=$(device 768)
    # Rows below the controls, across every scale's right photo edge; columns left of the edge,
    # along the rows below every scale's bottom photo edge.
    read -r count left _ <<<"$(colour_box "$shot" "$(($(device "$OUTPUT_WIDTH") - 1100))x200+1100+150" "$DESKTOP_COLOUR")"
    RW_EDGES_SEEN="right edge at ${left:-none}"
    [[ "$count" -gt 0 && "$left" -eq "$right" ]] || return 1
    read -r count _ top _ <<<"$(colour_box "$shot" "800x$(($(device "$OUTPUT_HEIGHT") - 900))+100+900" "$DESKTOP_COLOUR")"
    RW_EDGES_SEEN="$RW_EDGES_SEEN, bottom edge at ${top:-none}"
    [[ "$count" -gt 0 && "$top" -eq "$bottom" ]]
}

# True once the game has ended, or has drawn three frames since the button's release that followed
# BEFORE button events: the first may have been under way, the second may show a tick handled
# together with the click, so the third comes after the click's effects.
click_handled()
{
    local before=$1 log="$RW_TMP/game-$RW_GAME_RUN.err" release
    pid_running "$RW_GAME_PID" || return 0
    release=$(grep -n 'wl_pointer@[0-9]*\.button(' "$log" | sed -n "$((before + 2))p" | cut -d: -f1)
    [[ -n "$release" ]] \
        && [[ $(tail -n +"$release" "$log" | grep -c -- "-> wl_surface@$(game_surface)\.commit()") -ge 3 ]]
}

# Clicks at X,Y of the window and waits until the game has handled the click (or ended).
click_and_wait()
{
    local x=$1 y=$2 before
    before=$(grep -c 'wl_pointer@[0-9]*\.button(' "$RW_TMP/game-$RW_GAME_RUN.err" || true)
    wl_as_user timeout 30 "$WL_HOME/kwin_fake_input" click "$x" "$y" || fail "kwin_fake_input could not click at $x,$y"
    wait_until "$RW_PATIENCE" click_handled "$before" \
        || fail "at scale $SCALE the game neither ended nor drew three frames within $RW_PATIENCE s of a click at $x,$y"
}

expect_clicks_by_floor_rule()
{
    local point x y
    for point in "${PLAYER_EDGE_POINTS[@]}"; do
        read -r x y <<<"$point"
        click_and_wait "$x" "$y"
        pid_running "$RW_GAME_PID" \
            || fail "at scale $SCALE a click at $x,$y, on the player picture, ended the game: it was taken for a click on the background"
    done
    for point in "${BEYOND_PLAYER_POINTS[@]}"; do
        read -r x y <<<"$point"
        click_and_wait "$x" "$y"
        if ! pid_running "$RW_GAME_PID"; then
            expect_clean_exit "a click on the background at $x,$y at scale $SCALE"
            return 0
        fi
        note "a click at $x,$y did not end the game (a flake may have been there); trying another point"
    done
    fail "at scale $SCALE no click just beyond the player picture ended the game"
}

dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
chmod -R a+rwX "$dir"

for case in "1.5 3 2" "1.25 5 4" "1.75 7 4"; do
    read -r scale numerator denominator <<<"$case"
    note "scale $scale"
    start_kwin "$scale" "$numerator" "$denominator"
    start_wayland_game "$dir" WAYLAND_DEBUG=1
    RW_BUFFER_SEEN=""
    wait_until "$RW_PATIENCE" drawn_at_output_resolution \
        || fail "at scale $scale the game does not draw at the output's resolution after $RW_PATIENCE s: $RW_BUFFER_SEEN"
    [[ $(grep -c -- '-> .*get_viewport(' "$RW_TMP/game-$RW_GAME_RUN.err") -eq 1 ]] \
        || fail "the game's surface was given more than one viewport, or none"
    RW_EDGES_SEEN=""
    wait_until "$RW_PATIENCE" photo_edges_in_place "scale-$scale" \
        || fail "at scale $scale the photograph does not end at $(device 1024),$(device 768) ($RW_EDGES_SEEN; $RW_SHOT)"
    if [[ "$scale" == 1.5 ]]; then
        wl_as_user timeout 30 "$WL_HOME/kwin_fake_input" key "$ENTER_KEY" || fail "kwin_fake_input could not press Enter"
        expect_clean_exit "Enter at scale $scale"
    else
        expect_clicks_by_floor_rule
    fi
    stop_kwin
done

note "passed"
