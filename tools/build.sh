#!/usr/bin/env bash
# Configures (once) and builds the project with Ninja and ccache through a
# preset of CMakePresets.json: "default" in build/ (gcc), or the one named by
# PARDEXA_PRESET, in build-PRESET/ ("asan": clang under ASan and UBSan).
#   tools/build.sh [TARGET...]
set -euo pipefail
# PARDEXA_JOBS limits the parallel jobs (default: every core).
jobs=${PARDEXA_JOBS:-$(nproc)}
preset=${PARDEXA_PRESET:-default}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "$preset" = default ]; then build="$top/build"; else build="$top/build-$preset"; fi
# Presets are read from the source folder.
cd "$top"
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset "$preset"
fi
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" --parallel "$jobs" --target "$@"
else
  cmake --build --preset "$preset" --parallel "$jobs"
fi
