#!/usr/bin/env bash
# Without a D-Bus session bus the game must not start one: libdbus would otherwise run
# dbus-launch, whose bus daemon outlives the game, and the start would wait for it. The game runs
# here with no bus named in its environment, and no bus process may appear for its display, while
# it runs or after it has ended.
set -euo pipefail
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "$0")/lib.sh"
rw_init "$@"

# Without dbus-launch nothing could be started, and the test would prove nothing.
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (scripts/install-deps.sh installs it)"

# Prints the bus processes that belong to the private display: dbus-launch and the daemon it
# starts both carry the DISPLAY of the program that asked for a bus. Other displays' buses are
# someone else's.
bus_processes()
{
    local pid name
    for pid in $(pgrep -x 'dbus-launch|dbus-daemon' || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$XVFB_DISPLAY"; then
            name=$(cat "/proc/$pid/comm" 2>/dev/null) || continue
            echo "$pid $name"
        fi
    done
}

start_xvfb
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
dir=$(picture_folder 1.jpg 2.jpg 3.jpg)
start_game "$dir"
running=$(bus_processes)
[[ -z "$running" ]] || fail "the game started a bus: $running"
press_keys Return
expect_clean_exit "Enter"
left=$(bus_processes)
[[ -z "$left" ]] || fail "a bus process was left behind: $left"
