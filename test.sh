#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds
# the program and its tests once more with clang under the address and
# undefined-behaviour sanitizers and runs every test again.
# The network edition of the program is built as well, so both editions
# are known to compile.
set -euo pipefail
# PARDEXA_JOBS limits the parallel build jobs and tests (default: every core).
jobs=${PARDEXA_JOBS:-$(nproc)}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh"
net="$top/build-net"
if [ ! -f "$net/build.ninja" ]; then
  cmake -S "$top" -B "$net" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARDEXA_NET_VERSION=ON -DPARDEXA_BUILD_TESTS=OFF -DPARDEXA_BUILD_BENCH=OFF
fi
cmake --build "$net" --parallel "$jobs" --target pardexa
# Test presets are read from the source folder.
cd "$top"
ctest --preset default --parallel "$jobs"
PARDEXA_PRESET=asan "$top/tools/build.sh"
ctest --preset asan --parallel "$jobs"
