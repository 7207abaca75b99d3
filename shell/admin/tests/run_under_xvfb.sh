#!/bin/sh
# Runs a test program on a virtual X server of its own:
#   run_under_xvfb.sh "XVFB ARGUMENTS" PROGRAM [ARGUMENTS...]
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "xvfb-run, Xvfb or xauth is missing: install the Debian packages xvfb and xauth" >&2
  exit 1
fi
server_args=$1
shift
exec xvfb-run -a -s "$server_args" "$@"
