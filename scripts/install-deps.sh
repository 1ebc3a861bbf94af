#!/usr/bin/env bash
# Installs the Debian packages that snowfall needs, and only those that are missing: a second run
# asks dpkg only, and needs neither root nor the network. Packages come without what they only
# recommend (debug symbols, debuggers, Ghostscript and more, which would double the download): what
# the project does use of those is named below.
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
    # the Wayland client library, which the game's own presenter on Wayland draws through, and the
    # protocols it speaks beyond the core one, with their code generator
    libwayland-dev wayland-protocols libwayland-bin
    # fonts, and fontconfig's cache of them, which the game's look-ups by name read
    fonts-wqy-microhei fonts-dejavu-core fontconfig
)
deb_packages=(
    # dpkg-shlibdeps, which finds the package's dependencies, and the tool CPack asks which files
    # are programs
    dpkg-dev file
)
test_packages=(
    # tests and benchmarks; zlib for the picture tool's PNG icons
    libgtest-dev googletest libbenchmark-dev zlib1g-dev
    # the formatter that keeps the sources in one style
    clang-format
    # benchmarks: counting system calls, and instructions per tick (callgrind)
    strace valgrind
    # real-window tests: a virtual X server, input, screenshots, X properties
    xvfb xdotool imagemagick x11-utils x11-xserver-utils
    # ImageMagick's SVG reader, for the install test's check of the scalable icon
    libmagickcore-6.q16-6-extra
    # the size of the cursor (screenshots leave it out), and a cursor theme that has sizes
    libxfixes-dev adwaita-icon-theme
    # a small window manager and a tool to ask it for window states, for the tests under one
    openbox wmctrl
    # a Wayland compositor (headless), its screenshots and keys, and its X server
    sway grim wtype xwayland
    # a Wayland compositor that tells a window its exact fractional scale (sway 1.7 does not):
    # KWin, headless, with a session bus of its own (dbus-run-session, dbus-send), its screenshots
    # asked for over D-Bus from Python, its fake input's protocol for the test's own key and click
    # tool, and a look at its seat (wayland-info). KWin brings Qt and KDE's frameworks: some 130
    # packages, about 29 MiB to download beside the rest of this list.
    kwin-wayland dbus-bin dbus-daemon python3-dbus plasma-wayland-protocols wayland-utils
    # the installed tree's validators: desktop entry, AppStream metainfo, manual page
    desktop-file-utils appstream man-db
    # the bus launcher libdbus would run, so that a test can show that the game never starts it
    dbus-x11
    # a FUSE file system, on which the game gets no read lease on its pictures
    bindfs
    # the package checker, and hardening-check (from devscripts)
    lintian devscripts
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
deb) packages=("${run_packages[@]}" "${deb_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${deb_packages[@]}" "${test_packages[@]}") ;;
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

# Through env, since sudo does not pass the environment on.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
