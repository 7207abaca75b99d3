#!/usr/bin/env bash
# Stops exactly the test server that start.sh started in ROOT.
root=${1:?usage: stop.sh ROOT}
[ -f "$root/server.pid" ] || exit 0
pid=$(cat "$root/server.pid")
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
fi
rm -f "$root/server.pid" "$root/server.env"
