#!/usr/bin/env bash
# Runs the picture fuzzer for a number of seconds over the seed pictures and the regression
# pictures (hostile files that once cost seconds or gigabytes), keeping what it finds new in a
# corpus folder of its own. Fails on any crash, sanitizer report, hang or allocation far beyond
# the picture budget. The time limit per input only catches hangs: a sanitizer build on a busy
# machine runs a hundred times slower than the game, whose time per picture bench/picture_load
# measures.
#
# Usage: run.sh <picture_fuzzer> <seconds> <corpus-dir>   (paths relative to the current folder)
set -euo pipefail

fuzzer=$(realpath "$1")
seconds=$2
mkdir -p "$3"
corpus=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

# The fuzzer writes its picture files into a folder of its own under the temporary folder; this
# one holds it and goes when the run ends, however it ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/picture_fuzzer_run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Findings (crash-*, timeout-*, oom-*) land next to the corpus.
cd "$(dirname "$corpus")"
TMPDIR=$scratch "$fuzzer" -max_total_time="$seconds" -timeout=120 -artifact_prefix="$PWD/" -malloc_limit_mb=240 \
    -rss_limit_mb=1024 -dict="$here/jpeg.dict" -print_final_stats=1 "$corpus" "$here/seeds" "$here/regression"
