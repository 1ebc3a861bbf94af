#!/usr/bin/env bash
# A machine on which fontconfig finds no font at all: the game starts without its texts, the snow
# falls, Enter still leaves it with exit code 0, and standard error says once which font is missing.
# Started in a folder without pictures, it says on standard error where it looks for them and
# where the samples are, and the error box, which cannot draw its text, gives it there too.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

box_shown_now()
{
    [[ -n "$(box_in "$(screenshot box)")" ]]
}

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
config="$RW_TMP/no-fonts.conf"
cat >"$config" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$RW_TMP/fontconfig-cache</cachedir></fontconfig>
CONF

FONTCONFIG_FILE=$config start_game "$dir"
first=$(screenshot snow-1)
wait_until "$RW_PATIENCE" new_frame_since "$first" snow-2 "the start without fonts" \
    || fail "no flake moved in $RW_PATIENCE s"

press_keys Return
expect_clean_exit "Enter on the exit button"

err="$RW_TMP/game-$RW_GAME_RUN.err"
said=$(grep -c 'no font found for "MS Sans Serif"' "$err" || true)
[[ "$said" -eq 1 ]] || fail "standard error named the missing font $said times, not once"

# No pictures in the folder: the hint at the start, and the box's text on standard error.
empty=$(picture_folder)
FONTCONFIG_FILE=$config start_game "$empty"
wait_until "$RW_PATIENCE" box_shown_now || fail "no error box appeared within $RW_PATIENCE s although the pictures are missing"
err="$RW_TMP/game-$RW_GAME_RUN.err"
grep -qF "no 1.jpg, 2.jpg or 3.jpg in $empty," "$err" || fail "standard error does not name the folder without pictures"
grep -qF "sample pictures are in $RW_PICTURES " "$err" || fail "standard error does not say where the sample pictures are"
grep -qE "Cannot open file [12].jpg\. \(the error box cannot draw this text" "$err" \
    || fail "the text of the error box that cannot draw it is not on standard error"
# Enter closes the box, and the next reaches the exit button: no box opens again at once.
press_keys Return Return
expect_clean_exit "Enter to close the error box and Enter on the exit button"
