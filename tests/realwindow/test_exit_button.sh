#!/usr/bin/env bash
# The exit button ends the game: a click on it, and, since it has the focus from the start, Enter
# or Space pressed straight away. Each way gets a game of its own.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# What the user does, as an xdotool command line.
readonly WAYS=(
    "mousemove --sync 268 16 click 1"
    "key Return"
    "key space"
)

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
for i in "${!WAYS[@]}"; do
    way=${WAYS[$i]}
    start_game "$dir"
    screenshot "$i-ready" >/dev/null
    read -ra command <<<"$way"
    timeout 30 xdotool "${command[@]}" || fail "xdotool could not do: $way"
    expect_clean_exit "$way"
    screenshot "$i-ended" >/dev/null
done
