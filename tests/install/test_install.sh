#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as a package build does, and checks the tree: every
# file in its place, the desktop entry, the metainfo and the manual page passing their validators,
# the icons at their sizes and showing one drawing, and the folders named in the desktop entry
# and the manual page following the prefix, also when it is chosen only at install time.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 <build folder>" >&2
    exit 2
fi
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/snowfall-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fail()
{
    echo "FAIL install: $*" >&2
    exit 1
}

for tool in cmake desktop-file-validate appstreamcli man convert compare identify; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh test installs it)"
done

# Installs the build with PREFIX under DESTDIR and prints nothing; the log is kept for failures.
install_tree()
{
    local destdir=$1 prefix=$2
    DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 \
        || fail "cmake --install --prefix $prefix failed: $(tail -n 5 "$tmp/install.log")"
}

# Prints the value of KEY in the desktop entry FILE.
entry_value()
{
    sed -n "s/^$2=//p" "$1"
}

root=$tmp/root
install_tree "$root" /usr
usr=$root/usr

entries=("$usr"/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "expected one desktop entry, found: ${entries[*]}"
entry=${entries[0]}
id=$(basename "$entry" .desktop)

expected=(
    bin/snowfall
    "share/metainfo/$id.metainfo.xml"
    share/icons/hicolor/scalable/apps/snowfall.svg
    share/man/man6/snowfall.6
    share/snowfall/pictures/1.jpg
    share/snowfall/pictures/2.jpg
    share/snowfall/pictures/3.jpg
    share/doc/snowfall/LICENSE
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/snowfall.png")
done
for file in "${expected[@]}"; do
    [[ -f "$usr/$file" ]] || fail "$file was not installed"
done
[[ -x "$usr/bin/snowfall" ]] || fail "bin/snowfall is not executable"

desktop-file-validate "$entry" >"$tmp/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
# desktop-file-validate passes hints; a clean entry has none.
[[ ! -s "$tmp/desktop.log" ]] || fail "desktop-file-validate: $(cat "$tmp/desktop.log")"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" >"$tmp/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$tmp/appstream.log")"
grep -q "<project_license>MIT</project_license>" "$usr/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo does not name the MIT licence"
grep -q "MIT License" "$usr/share/doc/snowfall/LICENSE" || fail "LICENSE is not the MIT licence"

warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man6/snowfall.6" 2>&1 >"$tmp/man.txt") \
    || fail "man could not render the manual page: $warnings"
[[ -z "$warnings" ]] || fail "man warns about the manual page: $warnings"
for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS"; do
    grep -q "^$section" "$tmp/man.txt" || fail "the manual page has no $section section"
done

# The desktop entry names the installed program, icon and sample folder, with the final paths
# (no DESTDIR in them).
[[ "$(entry_value "$entry" Exec)" == /usr/bin/snowfall ]] \
    || fail "Exec is '$(entry_value "$entry" Exec)', not /usr/bin/snowfall"
[[ "$(entry_value "$entry" Path)" == /usr/share/snowfall/pictures ]] \
    || fail "Path is '$(entry_value "$entry" Path)', not /usr/share/snowfall/pictures"
[[ "$(entry_value "$entry" Icon)" == snowfall ]] || fail "Icon is '$(entry_value "$entry" Icon)', not snowfall"
grep -q "/usr/share/snowfall/pictures" "$tmp/man.txt" || fail "the manual page does not name the sample folder"

# Each PNG has its size, and all of them and the SVG show the same drawing: each, scaled to 64
# pixels over white, stays close to the 64-pixel PNG. The small sizes lose the thin strokes and
# renderers differ at the edges, which costs up to about 0.2; the same badge with the flake turned
# by a twelfth of a turn is 0.4 away.
icons=$usr/share/icons/hicolor
convert "$icons/64x64/apps/snowfall.png" -background white -flatten "$tmp/reference.png"
check_same_drawing()
{
    local name=$1
    shift
    convert "$@" -background white -flatten -resize 64x64! "$tmp/candidate.png" \
        || fail "ImageMagick could not read the $name icon"
    local difference
    difference=$(compare -metric RMSE "$tmp/reference.png" "$tmp/candidate.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
    awk -v d="$difference" 'BEGIN { exit !(d + 0 < 0.25) }' \
        || fail "the $name icon differs from the 64-pixel one (RMSE $difference)"
}
for size in "${sizes[@]}"; do
    file=$icons/${size}x${size}/apps/snowfall.png
    [[ "$(identify -format '%m %wx%h' "$file")" == "PNG ${size}x${size}" ]] \
        || fail "the ${size}x${size} icon is $(identify -format '%m %wx%h' "$file")"
    check_same_drawing "${size}x${size}" "$file"
done
check_same_drawing scalable -density 192 -background none "$icons/scalable/apps/snowfall.svg"

# A prefix chosen only at install time still reaches the desktop entry and the manual page.
install_tree "$tmp/opt-root" /opt/snowfall
moved_entry=$tmp/opt-root/opt/snowfall/share/applications/$id.desktop
[[ "$(entry_value "$moved_entry" Path)" == /opt/snowfall/share/snowfall/pictures ]] \
    || fail "with --prefix /opt/snowfall, Path is '$(entry_value "$moved_entry" Path)'"
[[ "$(entry_value "$moved_entry" Exec)" == /opt/snowfall/bin/snowfall ]] \
    || fail "with --prefix /opt/snowfall, Exec is '$(entry_value "$moved_entry" Exec)'"
[[ -x "$tmp/opt-root/opt/snowfall/bin/snowfall" ]] || fail "with --prefix /opt/snowfall, no bin/snowfall"
grep -q "/opt/snowfall/share/snowfall/pictures" "$tmp/opt-root/opt/snowfall/share/man/man6/snowfall.6" \
    || fail "with --prefix /opt/snowfall, the manual page names another sample folder"
