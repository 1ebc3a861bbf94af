#!/usr/bin/env bash
# A machine on which fontconfig finds no font at all: the game starts without its texts, the snow
# falls, Enter still leaves it with exit code 0, and standard error says once which font is missing.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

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
