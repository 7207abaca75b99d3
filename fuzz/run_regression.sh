#!/usr/bin/env bash
# Runs every fuzz target once over each input of its seed corpus
# (fuzz/corpus/TARGET) and of its regression corpus (fuzz/regressions/TARGET:
# inputs that once crashed, hung or overflowed), under the address and
# undefined-behaviour sanitizers. A sanitizer report, a crash or a failed check
# fails the test. No input is timed here (a loaded machine would fail a clock):
# the work of a run is bounded by its input's size, which is capped, and an
# input that hangs is caught by the test's own time-out. The time limit per
# input belongs to the long runs (run_long.sh).
#   fuzz/run_regression.sh FUZZ_BUILD_DIR FUZZ_SOURCE_DIR
set -uo pipefail
build=$1
src=$2
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/lsan.supp:print_suppressions=0}
# The largest input a seed or regression may be (the targets' own limits are
# below it: templates 2 MiB of text, pictures checked before decoding).
max_input=$((1024 * 1024))
targets=(report_template report_render secret_box spreadsheet text_helpers backup_header bridge_frames bridge_json)
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
passed=0
failed=0
for target in "${targets[@]}"; do
  bin=$build/fuzz_$target
  if [ ! -x "$bin" ]; then
    echo "$target: $bin is missing (build the project with clang-14 and libclang-rt-14-dev installed)"
    failed=$((failed + 1))
    continue
  fi
  seeds=("$src/corpus/$target" "$src/regressions/$target")
  # The built-in print templates are seeds of the template targets too.
  case $target in report_*) seeds+=("$src/../db/templates") ;; esac
  mapfile -t inputs < <(find "${seeds[@]}" -type f \( -name '*.xml' -o ! -path '*/db/templates/*' \) 2>/dev/null | sort)
  if [ ${#inputs[@]} -eq 0 ]; then
    echo "$target: no inputs in $src/corpus/$target or $src/regressions/$target"
    failed=$((failed + 1))
    continue
  fi
  too_large=$(for f in "${inputs[@]}"; do [ "$(stat -c %s "$f")" -gt "$max_input" ] && echo "$f"; done)
  if [ -n "$too_large" ]; then
    echo "$target: inputs larger than $max_input bytes (make a smaller one that shows the same fault):"
    echo "$too_large"
    failed=$((failed + 1))
    continue
  fi
  # The targets run side by side; each reads its inputs one after another.
  ( "$bin" -timeout=0 -max_len="$max_input" -rss_limit_mb=3072 "${inputs[@]}" > "$log/$target" 2>&1
    echo $? > "$log/$target.rc" ) &
done
wait
for target in "${targets[@]}"; do
  [ -f "$log/$target.rc" ] || continue
  count=$(grep -c '^Running: ' "$log/$target")
  if [ "$(cat "$log/$target.rc")" = 0 ]; then
    echo "$target: $count inputs, no finding"
    passed=$((passed + 1))
  else
    echo "$target: FAILED"
    grep -v '^Running: \|^Executed ' "$log/$target" | tail -60
    failed=$((failed + 1))
  fi
done
echo "fuzz regression: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
