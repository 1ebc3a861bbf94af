#!/usr/bin/env bash
# Builds the Debian package as `make deb` does, in a folder of its own, and checks it: lintian
# finds no error and no warning (where lintian is installed), the control fields, every file
# owned by root, and the unpacked tree: the stripped and hardened game in /usr/games, the menu
# entry starting it in the sample folder, the compressed manual page and changelog, and the
# machine-readable copyright file. The package is built a second time, in another folder, and must
# come out the same byte for byte, its files dated by the latest changelog entry.
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 <source folder> <version>" >&2
    exit 2
fi
source_dir=$1
version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fail()
{
    echo "FAIL debian package: $*" >&2
    exit 1
}

for tool in cmake dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf hardening-check; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh test installs it)"
done

# Builds the package in BUILD_DIR and moves it to PACKAGE_DIR, with no SOURCE_DATE_EPOCH of the
# caller's: the build takes it from the changelog.
build_package()
{
    local build_dir=$1 package_dir=$2
    env -u SOURCE_DATE_EPOCH cmake -DBUILD_DIR="$build_dir" -DPACKAGE_DIR="$package_dir" \
        -P "$source_dir/cmake/BuildDebianPackage.cmake" >"$tmp/build.log" 2>&1 \
        || fail "the package build in $build_dir failed: $(tail -n 20 "$tmp/build.log")"
}

build_package "$tmp/build" "$tmp"
packages=("$tmp"/snowfall_*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || fail "expected one package, found: ${packages[*]}"
deb=${packages[0]}
architecture=$(dpkg --print-architecture)
[[ "$(basename "$deb")" == "snowfall_${version}_$architecture.deb" ]] || fail "the package is named $(basename "$deb")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

if command -v lintian >/dev/null; then
    # Root is warned against, not refused: the warning is lintian's own, not one about the package.
    lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || fail "lintian: $(cat "$tmp/lintian.log")"
    cat "$tmp/lintian.log"
else
    echo "note: lintian is not installed, so the package was not checked with it" >&2
fi

field()
{
    dpkg-deb --field "$deb" "$1"
}
[[ "$(field Package)" == snowfall ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ "$(field Section)" == games ]] || fail "Section is '$(field Section)', not games"
# Libraries found by dpkg-shlibdeps in the program, and the fonts it opens by name.
depends=$(field Depends)
for package in libc6 libsdl2-2.0-0 libjpeg62-turbo libfreetype6 libfontconfig1 libx11-6 libxrandr2 \
    fonts-dejavu-core fonts-wqy-microhei; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] \
        || fail "Depends does not name $package: $depends"
done

TZ=UTC dpkg-deb --contents "$deb" >"$tmp/contents"
awk '$2 != "root/root" { bad = 1; print } END { exit bad }' "$tmp/contents" >"$tmp/not-root" \
    || fail "files not owned by root: $(cat "$tmp/not-root")"
# Every file is dated by the latest changelog entry, not by the build.
epoch=$(dpkg-parsechangelog --file "$source_dir/cmake/debian/changelog" --show-field Timestamp)
dated=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
awk -v dated="$dated" '$4 " " $5 != dated { bad = 1; print } END { exit bad }' "$tmp/contents" >"$tmp/misdated" \
    || fail "files not dated $dated, the changelog's: $(cat "$tmp/misdated")"

# Built again elsewhere, the package is the same file.
mkdir "$tmp/again"
build_package "$tmp/build-again" "$tmp/again"
again=("$tmp"/again/snowfall_*.deb)
[[ -f "${again[0]}" ]] || fail "the second build made no package"
first_sum=$(sha256sum <"$deb")
second_sum=$(sha256sum <"${again[0]}")
if [[ "$first_sum" != "$second_sum" ]]; then
    dpkg-deb --raw-extract "$deb" "$tmp/unpacked-first"
    dpkg-deb --raw-extract "${again[0]}" "$tmp/unpacked-again"
    fail "two builds of the same sources differ: $(diff -r "$tmp/unpacked-first" "$tmp/unpacked-again" | head -n 20)"
fi
echo "built twice: the same package, sha256 ${first_sum%% *}"

root=$tmp/root
dpkg-deb --extract "$deb" "$root"
usr=$root/usr
game=$usr/games/snowfall
[[ -x "$game" ]] || fail "usr/games/snowfall is missing or not executable"
[[ ! -e "$usr/bin" ]] || fail "the package has a usr/bin: $(ls "$usr/bin")"
readelf --section-headers "$game" >"$tmp/sections"
if grep -qE ' \.(symtab|debug_[a-z]+|comment) ' "$tmp/sections"; then
    fail "the game is not stripped: $(grep -oE ' \.(symtab|debug_[a-z]+|comment) ' "$tmp/sections" | tr -d '\n')"
fi
"$game" --version | grep -qx "snowfall $version" || fail "the packed game does not answer --version"

entries=("$usr"/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "expected one desktop entry, found: ${entries[*]}"
[[ "$(sed -n 's/^Exec=//p' "${entries[0]}")" == /usr/games/snowfall ]] \
    || fail "Exec is '$(sed -n 's/^Exec=//p' "${entries[0]}")', not /usr/games/snowfall"
path=$(sed -n 's/^Path=//p' "${entries[0]}")
[[ "$path" == /usr/share/snowfall/pictures ]] || fail "Path is '$path', not /usr/share/snowfall/pictures"
for picture in 1.jpg 2.jpg 3.jpg; do
    [[ -f "$root$path/$picture" ]] || fail "the sample folder $path has no $picture"
done

manual=$usr/share/man/man6/snowfall.6
[[ ! -e "$manual" ]] || fail "the manual page is not compressed"
gzip --test "$manual.gz" 2>/dev/null || fail "the manual page is not a gzip file"
zcat "$manual.gz" | grep -q '^\.TH SNOWFALL 6 ' || fail "the compressed manual page is not snowfall(6)"

doc=$usr/share/doc/snowfall
gzip --test "$doc/changelog.gz" 2>/dev/null || fail "no compressed changelog"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^snowfall ($version) " \
    || fail "the changelog's latest entry is not $version: $(zcat "$doc/changelog.gz" | head -n 1)"
copyright=$doc/copyright
[[ "$(head -n 1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] \
    || fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
grep -qx "License: Expat" "$copyright" || fail "the copyright file names no Expat licence"
grep -q "^ Permission is hereby granted" "$copyright" || fail "the copyright file lacks the licence text"

# The hardening of the program, as it was packed (stripping keeps what hardening-check reads);
# control-flow protection as far as this system's start files allow it.
bash "$(dirname "$0")/test_hardening.sh" "$game" "${CXX:-c++}" >"$tmp/hardening.log" 2>&1 \
    || fail "hardening-check on the packed game: $(cat "$tmp/hardening.log")"
