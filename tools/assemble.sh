#!/usr/bin/env bash
# Lays out the program folder: the programs, the clinic database (created from
# the kit only when absent, never replaced), the embedded client library and
# the folders the embedded database needs.
#   tools/assemble.sh PROGRAM_FOLDER
# A new database's first administrator gets the password in
# PARDEXA_ADMIN_PASSWORD; without it mkdb generates one and prints it once.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dest=${1:?usage: assemble.sh PROGRAM_FOLDER}
mkdir -p "$dest/lib" "$dest/tmp_fb" "$dest/ov_dependence"
install -m 0755 "$top/build/bin/pardexa" "$dest/pardexa"
install -m 0755 "$top/build/bin/pardexa_launch" "$dest/pardexa_launch"
# The queue-call voice's player and speech service and the camera, loaded at
# their first use.
install -m 0755 "$top/build/bin/libpardexa_media.so" "$dest/libpardexa_media.so"
client=""
for candidate in /usr/lib/x86_64-linux-gnu/libfbclient.so.2 /usr/lib64/libfbclient.so.2; do
  if [ -e "$candidate" ]; then client=$candidate; break; fi
done
[ -n "$client" ] || { echo "assemble: libfbclient.so.2 not found" >&2; exit 1; }
install -m 0755 "$(readlink -f "$client")" "$dest/lib/libfbclient.so"
if [ ! -e "$dest/TAVO_DATA.FDB" ]; then
  "$top/db/mkdb.sh" ${PARDEXA_ADMIN_PASSWORD:+--admin-password "$PARDEXA_ADMIN_PASSWORD"} "$dest/TAVO_DATA.FDB"
  chmod 600 "$dest/TAVO_DATA.FDB"
fi
