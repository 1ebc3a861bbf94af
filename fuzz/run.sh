#!/usr/bin/env bash
# Runs the picture fuzzer for a number of seconds over the seed pictures and the regression
# pictures (hostile files that once cost seconds or gigabytes), keeping what it finds new in a
# corpus folder of its own. Fails on any crash, sanitizer report, hang or allocation far beyond
# the picture budget. The time limit per input only catches hangs: a sanitizer build on a busy
# machine runs a hundred times slower than the game, whose time per picture bench/picture_load
# measures.
#
# Usage: run.sh <picture_fuzzer> <seconds> <corpus-dir>
set -euo pipefail

fuzzer=$1
seconds=$2
corpus=$3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$corpus"
# Findings (crash-*, timeout-*, oom-*) land next to the corpus.
cd "$(dirname "$corpus")"
exec "$fuzzer" -max_total_time="$seconds" -timeout=120 -artifact_prefix="$PWD/" -malloc_limit_mb=160 -rss_limit_mb=1024 \
    -dict="$here/jpeg.dict" -print_final_stats=1 "$corpus" "$here/seeds" "$here/regression"
