#!/bin/sh
# Runs a test program with a 1 MiB file system of its own (a tmpfs mounted in
# a user and mount namespace, so no privilege is needed and nothing outside
# sees it); PARDEXA_TINY_DISK names the folder it is mounted on. Exit 77
# (skipped) where the system allows no user and mount namespaces.
set -eu
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "user and mount namespaces are not available here: skipped"
  exit 77
fi
dir=$(mktemp -d)
rc=0
unshare --user --map-root-user --mount sh -c '
  set -eu
  mount -t tmpfs -o size=1m tmpfs "$0"
  PARDEXA_TINY_DISK="$0" exec "$@"' "$dir" "$@" || rc=$?
rmdir "$dir"
exit $rc
