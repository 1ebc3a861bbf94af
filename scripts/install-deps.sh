#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking snowfall need, and only
# those that are missing: a second run asks dpkg only, and needs neither root nor the network.
set -euo pipefail

packages=(
    # build tools
    cmake g++ make pkg-config
    # libraries
    libsdl2-dev libx11-dev libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
    # fonts
    fonts-wqy-microhei fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev googletest libbenchmark-dev
    # benchmarks: counting system calls
    strace
    # real-window tests: a virtual X server, input, screenshots, X properties
    xvfb xdotool imagemagick x11-utils x11-xserver-utils
)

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
