#!/usr/bin/env bash
# Installs the Debian packages that snowfall needs, and only those that are missing: a second run
# asks dpkg only, and needs neither root nor the network.
#
#   install-deps.sh run    what building and running the game need
#   install-deps.sh deb    that, and what building the Debian package needs
#   install-deps.sh test   all that, and what the tests, the benchmarks and the picture tool need
#                          (the default)
set -euo pipefail

run_packages=(
    # build tools
    cmake g++ make pkg-config
    # libraries
    libsdl2-dev libx11-dev libxrandr-dev libxcursor-dev libxext-dev libjpeg62-turbo-dev libfreetype-dev
    libfontconfig-dev
    libxxhash-dev
    # fonts
    fonts-wqy-microhei fonts-dejavu-core
)
deb_packages=(
    # dpkg-shlibdeps, which finds the package's dependencies, and the tool CPack asks which files
    # are programs
    dpkg-dev file
)
test_packages=(
    # tests and benchmarks; zlib for the picture tool's PNG icons
    libgtest-dev googletest libbenchmark-dev zlib1g-dev
    # benchmarks: counting system calls, and instructions per tick (callgrind)
    strace valgrind
    # real-window tests: a virtual X server, input, screenshots, X properties
    xvfb xdotool imagemagick x11-utils x11-xserver-utils
    # the size of the cursor (screenshots leave it out), and a cursor theme that has sizes
    libxfixes-dev adwaita-icon-theme
    # a small window manager and a tool to ask it for window states, for the tests under one
    openbox wmctrl
    # the installed tree's validators: desktop entry, AppStream metainfo, manual page
    desktop-file-utils appstream man-db
    # the bus launcher libdbus would run, so that a test can show that the game never starts it
    dbus-x11
    # a FUSE file system, on which the game gets no read lease on its pictures
    bindfs
)
# Installed without the packages they only recommend, which would more than double what they
# bring: the package checker, and hardening-check (from devscripts).
test_packages_without_recommends=(lintian devscripts)

packages_without_recommends=()
case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
deb) packages=("${run_packages[@]}" "${deb_packages[@]}") ;;
test)
    packages=("${run_packages[@]}" "${deb_packages[@]}" "${test_packages[@]}")
    packages_without_recommends=("${test_packages_without_recommends[@]}")
    ;;
*)
    echo "usage: $0 [run|deb|test]" >&2
    exit 2
    ;;
esac

# Prints those of the named packages that are not installed.
missing_of()
{
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        if [[ "$status" != installed ]]; then
            echo "$package"
        fi
    done
}

mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_without_recommends < <(missing_of "${packages_without_recommends[@]}")
if [[ ${#missing[@]} -eq 0 && ${#missing_without_recommends[@]} -eq 0 ]]; then
    exit 0
fi
missing_all=("${missing[@]}" "${missing_without_recommends[@]}")

echo "install-deps: installing ${missing_all[*]}" >&2

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: apt-get not found; please install: ${missing_all[*]}" >&2
    exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo not found; please install: ${missing_all[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi

# Through env, since sudo does not pass the environment on. Recommended packages are wanted:
# xvfb-run, for one, needs xauth, which xvfb only recommends.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
if [[ ${#missing[@]} -gt 0 ]]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
if [[ ${#missing_without_recommends[@]} -gt 0 ]]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing_without_recommends[@]}"
fi
