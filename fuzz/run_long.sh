#!/usr/bin/env bash
# Fuzzes one target for longer, from its seeds and regression inputs, keeping
# the new inputs it finds in build/fuzz/corpus-TARGET (outside the project).
#   fuzz/run_long.sh TARGET [SECONDS] [JOBS]
# TARGET is one of report_template, report_render, secret_box, spreadsheet,
# text_helpers, backup_header, bridge_frames, bridge_json; SECONDS defaults to 3600, JOBS to 1. Findings are written as
# crash-*, timeout-*, oom-* or leak-* into build/fuzz/findings-TARGET.
set -euo pipefail
target=${1:?usage: fuzz/run_long.sh TARGET [SECONDS] [JOBS]}
seconds=${2:-3600}
jobs=${3:-1}
src=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$src/../build/fuzz
bin=$build/fuzz_$target
[ -x "$bin" ] || { echo "$bin is missing: build with tools/build.sh (needs clang-14 and libclang-rt-14-dev)"; exit 1; }
corpus=$build/corpus-$target
findings=$build/findings-$target
mkdir -p "$corpus" "$findings"
seeds=("$src/corpus/$target")
[ -d "$src/regressions/$target" ] && seeds+=("$src/regressions/$target")
case $target in report_*) seeds+=("$src/../db/templates") ;; esac
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$src/lsan.supp:print_suppressions=0
cd "$findings"
exec "$bin" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -timeout=30 -rss_limit_mb=3072 \
  -artifact_prefix="$findings/" "$corpus" "${seeds[@]}"
