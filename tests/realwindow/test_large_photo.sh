#!/usr/bin/env bash
# A user's own photo, as a phone or a web optimiser writes it: 48 megapixels, progressive. The game
# shows it in the player's box (its colour, a strong red, is seen there), and Enter on the exit
# button ends the game at once, also while the photo is still being decoded.
#
# The photo is made by the test (write_photo, named by SNOWFALL_WRITE_PHOTO), not kept in the
# repository.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

[[ -x "${SNOWFALL_WRITE_PHOTO:-}" ]] || fail "SNOWFALL_WRITE_PHOTO does not name the write_photo program"
# Where the player picture sits at the start, and its box.
readonly PLAYER_BOX="75x57+700+450"

# True if the screenshot NAME, taken now, shows the player's box mostly red.
photo_shown()
{
    local stats count
    stats=$(channel_excess "$(screenshot "$1")" "$PLAYER_BOX" R G 15)
    count=${stats%% *}
    [[ "$count" -gt 2500 ]]
}

photo_shown_while_running()
{
    pid_running "$RW_GAME_PID" || fail "the game ended before the photo was shown"
    photo_shown "$@"
}

start_xvfb
dir=$(mktemp -d "$RW_TMP/photos.XXXXXX")
"$SNOWFALL_WRITE_PHOTO" "$dir/1.jpg" 8000 6000 --progressive --tint FF0000 || fail "cannot write the photo"
cp "$dir/1.jpg" "$dir/2.jpg"
cp "$dir/1.jpg" "$dir/3.jpg"
note "photo: $(stat -c %s "$dir/1.jpg") bytes"

start_game "$dir"
photo_shown start && fail "the player's box is red before the photo could be decoded: the test sees something else"
wait_until "$RW_PATIENCE" photo_shown_while_running shown \
    || fail "the 48-megapixel photo was not shown in the player's box within $RW_PATIENCE s"
timeout 30 xdotool key Return || fail "xdotool could not press Enter"
expect_clean_exit "Enter with the photo shown"

# Enter as soon as the window is painted: the first decode is under way, and leaving stops it.
start_game "$dir"
timeout 30 xdotool key Return || fail "xdotool could not press Enter"
expect_clean_exit "Enter during the first decode"
