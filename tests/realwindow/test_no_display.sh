#!/usr/bin/env bash
# Without a display there is nowhere to show the game or a box: the program must say why on
# standard error and end with code 1, not hang or fall back to an invisible window.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
code=0
# SDL_VIDEODRIVER goes too: it could name a driver that needs no display.
(cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout "$RW_PATIENCE" "$RW_GAME") \
    >"$RW_TMP/out" 2>"$RW_TMP/err" || code=$?
cp "$RW_TMP/err" "$RW_SHOTS/stderr.txt"

[[ "$code" -ne 124 ]] || fail "the program still ran $RW_PATIENCE s after it started without a display"
[[ "$code" -eq 1 ]] || fail "the program ended with code $code without a display, not 1"
[[ -s "$RW_TMP/err" ]] || fail "the program printed nothing on standard error without a display"
note "its message: $(cat "$RW_TMP/err")"
# Said in the user's words, in one message: what could not be opened and what to set.
grep -q "no X display could be opened" "$RW_TMP/err" || fail "the message does not say that no X display could be opened"
grep -q "DISPLAY must name" "$RW_TMP/err" || fail "the message does not say that DISPLAY must name a display"
[[ $(wc -l <"$RW_TMP/err") -eq 1 ]] || fail "the program printed more than its one message without a display"
