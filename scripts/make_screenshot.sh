#!/usr/bin/env bash
# Makes docs/screenshot.png from the real game: the built program in a private Xvfb of 1024x768
# with a 30-pixel panel's work area, started in pictures/ with the sample pictures, shot after a
# few seconds of snow, with its error output kept beside the shot for a look when it goes wrong.
#
#   scripts/make_screenshot.sh [<snowfall binary>] [<output png>]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/game/snowfall}")
output=${2:-$root/docs/screenshot.png}
# shellcheck source=SCRIPTDIR/xvfb_lib.sh
source "$root/scripts/xvfb_lib.sh"

[[ -x "$game" ]] || { echo "make_screenshot: no program at $game (make run or make build first)" >&2; exit 1; }
for tool in Xvfb xdpyinfo xprop import; do
    command -v "$tool" >/dev/null || { echo "make_screenshot: $tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-screenshot.XXXXXX")
game_pid=""
cleanup()
{
    [[ -z "$game_pid" ]] || kill "$game_pid" 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

xvfb_start 1024 768 "$work" || { echo "make_screenshot: $XVFB_ERROR" >&2; exit 1; }
set_work_area "0,0,1024,738"
(cd "$root/pictures" && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && exec "$game") 2>"$work/game.err" &
game_pid=$!
# Long enough for the window, the pictures and the snow to be under way on a slow machine.
sleep 6
pid_running "$game_pid" || { echo "make_screenshot: the game ended: $(cat "$work/game.err")" >&2; exit 1; }
import -display "$XVFB_DISPLAY" -window root -crop 1024x738+0+0 +repage "$output"
echo "make_screenshot: wrote $output"
