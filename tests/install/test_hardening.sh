#!/usr/bin/env bash
# The built program carries the hardening a distribution asks of its packages, as hardening-check
# sees it. The options after the compiler are hardening-check's, excusing what the builder's own
# flags decided.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 <snowfall binary> <C++ compiler> [hardening-check --no... options]" >&2
    exit 2
fi
game=$1
compiler=$2
shift 2
excused=("$@")
command -v hardening-check >/dev/null \
    || { echo "FAIL hardening: hardening-check is not installed (scripts/install-deps.sh test installs it)" >&2; exit 1; }

# A program is marked as control-flow protected only when all its objects are, the C library's
# start files included; where those lack the mark (Debian 12), no program can carry it.
if [[ " ${excused[*]} " != *" --nocfprotection "* ]]; then
    probe=$(mktemp "${TMPDIR:-/tmp}/snowfall-cet.XXXXXX")
    trap 'rm -f "$probe"' EXIT
    echo 'int main() { return 0; }' | "$compiler" -fcf-protection -x c++ - -o "$probe"
    if ! readelf -n "$probe" | grep -q 'IBT, SHSTK'; then
        echo "note: the C library's start files here lack control-flow protection, so no program has it" >&2
        excused+=(--nocfprotection)
    fi
fi
hardening-check "$game" "${excused[@]}"
