#!/usr/bin/env bash
# Pictures changed under the running game where the system gives it no read lease: the game runs
# as the user nobody over files that root owns, as it meets another user's files, and then on a
# FUSE file system (bindfs), where no one gets a lease. A photo moved over 1.jpg, one copied over
# it, one written slowly and a thousand rewrites in place are each shown once their writer is
# done, and never before: a probe that reads the player picture off the screen every few
# milliseconds never sees a half-written picture, and no error box ever opens.
#
# The photos are of one colour each, so that the probe tells them apart at a glance; 2.jpg and
# 3.jpg lead to 1.jpg, so that whichever the game loads shows the photo of the moment.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

readonly SKIPPED=77
if [[ $(id -u) -ne 0 ]]; then
    note "skipped: only root can run the game as another user over files of its own"
    exit "$SKIPPED"
fi
[[ -x "${PICTURE_PROBE:-}" ]] || fail "PICTURE_PROBE does not name the probe program"

# The player picture's box at its starting place, and the middle of the 1024x738 window, where an
# error box would be.
readonly PLAYER_BOX=(700 450 75 57)
readonly WINDOW_MIDDLE=(512 369)
readonly COLOURS=(red=200,40,40 green=40,160,60)
readonly REWRITES=1000

photos=""
probe_pid=""
probe_log=""

make_photos()
{
    photos=$(mktemp -d "$RW_TMP/photos.XXXXXX")
    # The player's box is 75x57; noise makes the files large enough to be written in many pieces.
    convert -size 600x456 "xc:rgb(200,40,40)" -attenuate 0.3 +noise Uniform -quality 95 "$photos/red.jpg" \
        && convert -size 600x456 "xc:rgb(40,160,60)" -attenuate 0.3 +noise Uniform -quality 95 "$photos/green.jpg" \
        || fail "could not make the test photos"
}

# Starts the game as nobody in FOLDER, and the probe.
start_watched_game()
{
    local folder=$1
    RW_GAME_PREFIX=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -u XDG_RUNTIME_DIR HOME=/nonexistent)
    start_game "$folder"
    probe_log="$RW_TMP/probe-$RW_GAME_RUN.log"
    DISPLAY=$XVFB_DISPLAY "$PICTURE_PROBE" "${PLAYER_BOX[@]}" "${WINDOW_MIDDLE[@]}" "${COLOURS[@]}" >"$probe_log" &
    probe_pid=$!
}

stop_watched_game()
{
    kill "$probe_pid" 2>/dev/null || true
    wait "$probe_pid" 2>/dev/null || true
    press_keys Return
    expect_clean_exit "Enter on the exit button"
}

probe_shows()
{
    pid_running "$probe_pid" || fail "the probe ended: $(tail -n 2 "$probe_log")"
    [[ "$(tail -n 1 "$probe_log" | cut -d' ' -f2)" == "$1" ]]
}

# Waits until the player picture shows COLOUR, after WHAT.
wait_for_colour()
{
    wait_until "$RW_PATIENCE" probe_shows "$1" \
        || fail "the player picture does not show the $1 photo $RW_PATIENCE s after $2 (the probe saw: $(tail -n 1 "$probe_log"))"
}

# Fails when the probe has seen a half-written picture or an error box since line FROM of its log.
check_probe_since()
{
    local from=$1 what=$2 torn boxes samples
    torn=$(tail -n "+$from" "$probe_log" | awk '$2 == "torn"' | wc -l)
    boxes=$(tail -n "+$from" "$probe_log" | awk '$3 == "box"' | wc -l)
    samples=$(tail -n "+$from" "$probe_log" | wc -l)
    note "$what: $samples samples of the player picture, $torn torn, $boxes with an error box"
    [[ "$torn" -eq 0 ]] || fail "$what: the player picture showed a half-written photo in $torn samples"
    [[ "$boxes" -eq 0 ]] || fail "$what: an error box was shown in $boxes samples"
}

other_colour()
{
    if [[ "$1" == red ]]; then echo green; else echo red; fi
}

# Writes PHOTO over TARGET as a slow writer does: 4 KiB every 0.3 s, into the file it truncated.
write_slowly()
{
    local photo=$1 target=$2 size block
    size=$(stat -c %s "$photo")
    : >"$target"
    for ((block = 0; block * 4096 < size; block++)); do
        dd if="$photo" of="$target" bs=4096 skip="$block" seek="$block" count=1 conv=notrunc status=none \
            || fail "could not write block $block of $photo"
        sleep 0.3
    done
}

# Runs every kind of change on FOLDER (as root) while the game plays in it, and checks what the
# probe saw. LABEL names the file system in the messages.
play_changes()
{
    local folder=$1 label=$2 from colour i
    cp "$photos/red.jpg" "$folder/1.jpg" || fail "cannot copy the first photo"
    ln -s 1.jpg "$folder/2.jpg"
    ln -s 1.jpg "$folder/3.jpg"
    start_watched_game "$folder"
    wait_for_colour red "the start ($label)"
    from=$(($(wc -l <"$probe_log") + 1))
    colour=red

    for ((i = 0; i < 6; i++)); do
        colour=$(other_colour "$colour")
        cp "$photos/$colour.jpg" "$folder/.incoming" && mv "$folder/.incoming" "$folder/1.jpg" || fail "cannot move a photo in"
        wait_for_colour "$colour" "a move over 1.jpg ($label)"
        colour=$(other_colour "$colour")
        cp "$photos/$colour.jpg" "$folder/1.jpg" || fail "cannot copy a photo over 1.jpg"
        wait_for_colour "$colour" "a copy over 1.jpg ($label)"
    done
    check_probe_since "$from" "moves and copies ($label)"

    from=$(($(wc -l <"$probe_log") + 1))
    colour=$(other_colour "$colour")
    write_slowly "$photos/$colour.jpg" "$folder/1.jpg"
    wait_for_colour "$colour" "a slow write over 1.jpg ($label)"
    check_probe_since "$from" "a slow writer ($label)"

    # Rewrites in place at random short intervals; every fiftieth waits until its photo shows.
    from=$(($(wc -l <"$probe_log") + 1))
    for ((i = 1; i <= REWRITES; i++)); do
        colour=$(other_colour "$colour")
        cat "$photos/$colour.jpg" >"$folder/1.jpg" || fail "cannot rewrite 1.jpg"
        if ((i % 50 == 0)); then
            wait_for_colour "$colour" "rewrite $i of 1.jpg ($label)"
        else
            sleep "0.0$((RANDOM % 10))"
        fi
    done
    check_probe_since "$from" "$REWRITES rewrites in place ($label)"
    stop_watched_game
}

start_xvfb
make_photos
# Nobody must reach the folders; root keeps owning what is in them.
chmod 755 "$RW_TMP" "$photos"

folder=$(mktemp -d "$RW_TMP/own.XXXXXX")
chmod 755 "$folder"
play_changes "$folder" "another user's files"

# bindfs passes a folder through FUSE; where no FUSE mount can be made here, that part is left out.
under=$(mktemp -d "$RW_TMP/under.XXXXXX")
mount=$(mktemp -d "$RW_TMP/fuse.XXXXXX")
chmod 755 "$under" "$mount"
if command -v bindfs >/dev/null && bindfs -o allow_other "$under" "$mount" 2>"$RW_TMP/bindfs.err"; then
    trap 'fusermount -u "$mount" 2>/dev/null || umount "$mount" 2>/dev/null || true; rw_cleanup' EXIT
    play_changes "$mount" "a FUSE file system"
else
    note "no FUSE mount could be made here ($(head -n 1 "$RW_TMP/bindfs.err" 2>/dev/null)): that part is left out"
fi
