#!/bin/sh
# Runs a test program inside a network namespace of its own whose only
# interface is loopback, so that its broadcasts and echoes cannot leave the
# machine. Inside: loopback up, the limited broadcast address routed to
# loopback, unprivileged echo sockets allowed. Exit 77 (skipped) where the
# system allows no user and network namespaces.
set -eu
PATH="$PATH:/usr/sbin:/sbin"
if ! unshare --user --map-root-user --net true 2>/dev/null; then
  echo "user and network namespaces are not available here: skipped"
  exit 77
fi
exec unshare --user --map-root-user --net sh -c '
  set -eu
  ip link set lo up
  ip route add 255.255.255.255/32 dev lo
  echo "0 0" > /proc/sys/net/ipv4/ping_group_range
  exec "$@"' loopback-netns "$@"
