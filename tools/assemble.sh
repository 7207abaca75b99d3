#!/usr/bin/env bash
# Lays out the program folder: the programs, the clinic database (created from
# the kit only when absent, never replaced), the embedded client library and
# the folders the embedded database needs.
#   tools/assemble.sh PROGRAM_FOLDER
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest=${1:?usage: assemble.sh PROGRAM_FOLDER}
mkdir -p "$dest/lib" "$dest/tmp_fb" "$dest/ov_dependence"
install -m 0755 "$top/build/bin/pardexa" "$dest/pardexa"
install -m 0755 "$top/build/bin/pardexa_launch" "$dest/pardexa_launch"
client=$(ls /usr/lib/x86_64-linux-gnu/libfbclient.so.2 /usr/lib64/libfbclient.so.2 2>/dev/null | head -n 1)
[ -n "$client" ] || { echo "assemble: libfbclient.so.2 not found" >&2; exit 1; }
install -m 0755 "$(readlink -f "$client")" "$dest/lib/libfbclient.so"
if [ ! -e "$dest/TAVO_DATA.FDB" ]; then
  "$top/db/mkdb.sh" "$dest/TAVO_DATA.FDB"
  chmod 600 "$dest/TAVO_DATA.FDB"
fi
