#!/usr/bin/env bash
# Started from the menu, the game has its pictures: the build is installed under a fresh prefix,
# and the installed desktop entry's Exec line is started in its Path with a fresh, empty HOME, as
# a menu would. The game comes up, shows a picture read from the installed samples with no error
# box, and its window carries the class the entry names in StartupWMClass.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# The embedded picture the game shows until its first picture tick; the samples replace it.
readonly EMBEDDED_PLAYER="$RW_PICTURES/../assets/player.jpg"
# Where the player picture is shown at the start: 75x57 pixels at 700,450, the 100x75 pictures
# scaled into it.
readonly PLAYER_AREA="75x57+700+450"

# The binary lives at the top of its build folder, which holds the install rules.
build=$(dirname "$RW_GAME")
[[ -f "$build/cmake_install.cmake" ]] || fail "no install rules in $build"
[[ -f "$EMBEDDED_PLAYER" ]] || fail "no embedded player picture at $EMBEDDED_PLAYER"
prefix=$RW_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$RW_TMP/install.log" 2>&1 \
    || fail "cmake --install failed: $(tail -n 5 "$RW_TMP/install.log")"

entries=("$prefix"/share/applications/*.desktop)
[[ -f "${entries[0]}" ]] || fail "no desktop entry was installed"
entry=${entries[0]}
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path=$(sed -n 's/^Path=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
read -ra command <<<"$exec_line"
[[ ${#command[@]} -eq 1 ]] || fail "the Exec line '$exec_line' is not one program"
[[ -x "${command[0]}" ]] || fail "the Exec line's program ${command[0]} is not there"
[[ -d "$path" ]] || fail "the entry's Path $path is not a folder"
[[ -n "$wm_class" ]] || fail "the entry names no StartupWMClass"

# A menu starts programs with the user's own HOME; a fresh one holds no pictures.
export HOME=$RW_TMP/home
mkdir -p "$HOME"

# Prints the name of the picture (player, 1, 2 or 3) that the player area of FILE is closest to.
# Both sides are averaged down to a third of the shown size first, so that the game's scaling and
# ImageMagick's need not agree pixel for pixel: the shown picture is then about 0.04 away, the
# others at least 0.08.
shown_picture()
{
    local file=$1 name best="" best_error=2 error
    convert "$file" -crop "$PLAYER_AREA" +repage -resize 25x19! "$RW_TMP/area.png"
    for name in player 1 2 3; do
        local picture="$path/$name.jpg"
        [[ "$name" == player ]] && picture=$EMBEDDED_PLAYER
        convert "$picture" -resize 25x19! "$RW_TMP/scaled.png"
        error=$(compare -metric RMSE "$RW_TMP/area.png" "$RW_TMP/scaled.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
        if awk -v e="$error" -v b="$best_error" 'BEGIN { exit !(e + 0 < b + 0) }'; then
            best=$name
            best_error=$error
        fi
    done
    echo "$best"
}

start_xvfb
RW_GAME=${command[0]}
start_game "$path"

# Wait, generously, for a sample picture to replace the embedded one: then the game has read its
# pictures from the folder it was started in, and a failed read would have put up the error box.
sample_shown()
{
    shot=$(screenshot running)
    shown=$(shown_picture "$shot")
    [[ "$shown" != player ]]
}
wait_until "$RW_PATIENCE" sample_shown || true
[[ "$shown" != player ]] || fail "the game never showed a picture from $path"
note "the player area shows the sample $shown.jpg"
[[ -z "$(box_in "$shot")" ]] || fail "an error box is shown although the samples are in $path"

actual_class=$(timeout 10 xprop -id "$RW_GAME_WINDOW" WM_CLASS) || fail "could not read the window's WM_CLASS"
[[ "$actual_class" == "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]] \
    || fail "the window's $actual_class does not match StartupWMClass=$wm_class"

# Enter presses the exit button, which holds the focus at the start.
press_keys Return
expect_clean_exit "Enter on the exit button"
