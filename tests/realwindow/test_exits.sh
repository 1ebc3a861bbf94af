#!/usr/bin/env bash
# Every ordinary way out ends the game with code 0, every time: the game is started and left many
# times in a row through each way, since a fault in the shutdown (a late X error, say) shows up in
# only a few runs out of a hundred.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Runs per way out; SNOWFALL_EXIT_RUNS changes it for a longer hunt.
readonly RUNS=${SNOWFALL_EXIT_RUNS:-20}
# Points of the background, away from the player picture, the exit button and the key box; a run
# presses the first one that no flake is near, and the next if a flake got there first.
readonly BACKGROUND_POINTS=("900 600" "150 650" "600 300" "850 200")

# What the user does, by the name the table below uses.
leave_with_enter()
{
    press_keys Return
}

leave_with_exit_button()
{
    click_at 268 16
}

leave_with_background_press()
{
    press_background_to_exit "${BACKGROUND_POINTS[@]}"
}

# As a session that logs out, or `kill`, asks a program to end.
leave_with_sigterm()
{
    kill -TERM "$RW_GAME_PID"
}

readonly WAYS=(leave_with_enter leave_with_exit_button leave_with_background_press leave_with_sigterm)

start_xvfb
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
# Every run is made, so that the summary gives the whole count of each way's exit codes.
declare -A codes=()
bad=0
for ((run = 1; run <= RUNS; run++)); do
    for way in "${WAYS[@]}"; do
        start_game "$dir"
        "$way"
        if [[ -n "$RW_GAME_PID" ]]; then
            wait_for_exit "$RW_PATIENCE" || fail "the game still runs $RW_PATIENCE s after $way (run $run)"
        fi
        codes["$way $RW_EXIT_CODE"]=$((${codes["$way $RW_EXIT_CODE"]:-0} + 1))
        if [[ "$RW_EXIT_CODE" -ne 0 ]]; then
            bad=$((bad + 1))
            note "run $run, $way: code $RW_EXIT_CODE; standard error: $(tr '\n' ' ' <"$RW_TMP/game-$RW_GAME_RUN.err")"
        fi
    done
done
for key in "${!codes[@]}"; do
    note "${key% *}: code ${key##* } in ${codes[$key]} runs"
done
[[ "$bad" -eq 0 ]] || fail "$bad of $((RUNS * ${#WAYS[@]})) exits ended with a code other than 0"
