#!/usr/bin/env bash
# Configures (once) and builds the project in build/ with Ninja and ccache.
#   tools/build.sh [TARGET...]
set -euo pipefail
# PARDEXA_JOBS limits the parallel jobs (default: every core).
jobs=${PARDEXA_JOBS:-$(nproc)}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ $# -gt 0 ]; then
  cmake --build "$build" --parallel "$jobs" --target "$@"
else
  cmake --build "$build" --parallel "$jobs"
fi
