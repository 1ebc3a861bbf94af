#!/usr/bin/env bash
# `make fuzz` as a user runs it, for a few seconds: from the source folder, with the Makefile's
# relative paths, on the fuzzer built already. It must succeed and leave nothing behind in the
# temporary folder.
#
# Usage: test_make_fuzz.sh <source-dir> <build-dir>
set -euo pipefail

source_dir=$(realpath "$1")
build_dir=$(realpath --relative-to="$source_dir" "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cd "$source_dir"
TMPDIR=$tmp make --no-print-directory fuzz-run BUILD_DIR="$build_dir" FUZZ_SECONDS=5
left=$(find "$tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
    echo "left behind in the temporary folder: $left" >&2
    exit 1
fi
