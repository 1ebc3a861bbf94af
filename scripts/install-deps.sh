#!/usr/bin/env bash
# Installs the Debian packages that snowfall needs, and only those that are missing: a second run
# asks dpkg only, and needs neither root nor the network.
#
#   install-deps.sh run    what building and running the game need
#   install-deps.sh test   that, and what the tests, the benchmarks and the picture tool need
#                          (the default)
set -euo pipefail

run_packages=(
    # build tools
    cmake g++ make pkg-config
    # libraries
    libsdl2-dev libx11-dev libxrandr-dev libxext-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
    libxxhash-dev
    # fonts
    fonts-wqy-microhei fonts-dejavu-core
)
test_packages=(
    # tests and benchmarks; zlib for the picture tool's PNG icons
    libgtest-dev googletest libbenchmark-dev zlib1g-dev
    # benchmarks: counting system calls
    strace
    # real-window tests: a virtual X server, input, screenshots, X properties
    xvfb xdotool imagemagick x11-utils x11-xserver-utils
    # a small window manager and a tool to ask it for window states, for the tests under one
    openbox wmctrl
    # the installed tree's validators: desktop entry, AppStream metainfo, manual page
    desktop-file-utils appstream man-db
    # the bus launcher libdbus would run, so that a test can show that the game never starts it
    dbus-x11
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != installed ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: apt-get not found; please install: ${missing[*]}" >&2
    exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo not found; please install: ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

# Through env, since sudo does not pass the environment on. Recommended packages are wanted:
# xvfb-run, for one, needs xauth, which xvfb only recommends.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
