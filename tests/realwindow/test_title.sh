#!/usr/bin/env bash
# The window's title is the name of the executable file the system started, whatever name the
# game was started by: here a copy of the game named in Chinese, started through a symbolic link
# with another name. The title reaches the window manager as UTF-8 in _NET_WM_NAME.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

readonly NAME="雪花遊戲"

mkdir "$RW_TMP/bin"
cp "$RW_GAME" "$RW_TMP/bin/$NAME" || fail "cannot copy the game to $NAME"
ln -s "$NAME" "$RW_TMP/bin/launcher.sh" || fail "cannot make a link to the copy"
RW_GAME="$RW_TMP/bin/launcher.sh"

start_xvfb
start_game "$(picture_folder 1.jpg 2.jpg 3.jpg)"
title=$(LC_ALL=C.UTF-8 timeout 10 xprop -id "$RW_GAME_WINDOW" -notype _NET_WM_NAME) \
    || fail "could not read the window's _NET_WM_NAME"
expected="_NET_WM_NAME = \"$NAME\""
[[ "$title" == "$expected" ]] || fail "the window's title is [$title], not [$expected]"

press_keys Return
expect_clean_exit "Enter on the exit button"
