#!/usr/bin/env bash
# Installs what is missing, builds, assembles the program folder ./program
# (creating the clinic database when it is absent) and starts the program.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/tools/install-packages.sh"
"$top/tools/build.sh" pardexa pardexa_launch
# The first administrator's password of a newly created database (README).
PARDEXA_ADMIN_PASSWORD=${PARDEXA_ADMIN_PASSWORD:-pardexa} "$top/tools/assemble.sh" "$top/program"
cd "$top/program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual display (xvfb-run)."
  exec xvfb-run -a ./pardexa "$@"
fi
exec ./pardexa "$@"
