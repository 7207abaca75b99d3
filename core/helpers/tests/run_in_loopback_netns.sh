#!/bin/sh
# Runs a test program inside a network namespace of its own whose only
# interface is loopback, so that its broadcasts and echoes cannot leave the
# machine. Inside: loopback up, the limited broadcast address routed to
# loopback, unprivileged echo sockets allowed.
# A missing tool fails, naming its Debian package. Only where the kernel
# refuses user namespaces is the test skipped (exit 77), and it says so.
set -eu
PATH="$PATH:/usr/sbin:/sbin"
command -v unshare >/dev/null || { echo "unshare is missing: install the Debian package util-linux" >&2; exit 1; }
command -v ip >/dev/null || { echo "ip is missing: install the Debian package iproute2" >&2; exit 1; }
if ! refusal=$(unshare --user --map-root-user --net true 2>&1); then
  echo "skipped: the kernel refuses user and network namespaces here ($refusal)"
  exit 77
fi
exec unshare --user --map-root-user --net sh -c '
  set -eu
  ip link set lo up
  ip route add 255.255.255.255/32 dev lo
  echo "0 0" > /proc/sys/net/ipv4/ping_group_range
  exec "$@"' loopback-netns "$@"
