#!/usr/bin/env bash
# Creates a fresh clinic database file from the kit in this folder:
# every schema file, then every seed file, in name order, in one isql run.
#   db/mkdb.sh OUTPUT.FDB
# The file is built under a temporary name and moved into place only when the
# whole kit ran without error, so a failed run never leaves half a database.
set -euo pipefail

out=${1:?usage: mkdb.sh OUTPUT.FDB}
kit=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ISQL=${ISQL:-$(command -v isql-fb || command -v isql || true)}
[ -n "$ISQL" ] || { echo "mkdb: isql-fb not found (Debian package firebird3.0-utils)" >&2; exit 1; }

if [ -e "$out" ]; then
  echo "mkdb: $out exists already; refusing to overwrite it" >&2
  exit 1
fi
outdir=$(cd "$(dirname "$out")" && pwd)
final="$outdir/$(basename "$out")"
work=$(mktemp -d "${TMPDIR:-/tmp}/pardexa-mkdb.XXXXXX")
trap 'rm -rf "$work"' EXIT
tmpdb="$work/new.fdb"

script="$work/kit.sql"
{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "CREATE DATABASE '$tmpdb' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
  echo "SET AUTODDL ON;"
  for f in "$kit"/schema/*.sql; do echo "-- $f"; cat "$f"; echo; done
  echo "COMMIT;"
  for f in "$kit"/seed/*.sql; do echo "-- $f"; cat "$f"; echo; done
  echo "COMMIT;"
} > "$script"

mkdir -p "$work/lock"
# Embedded engine: lock and temporary files stay in our own work folder.
FIREBIRD_LOCK="$work/lock" FIREBIRD_TMP="$work/lock" \
  "$ISQL" -q -bail -ch UTF8 -i "$script" > "$work/isql.log" 2>&1 || {
    cat "$work/isql.log" >&2
    echo "mkdb: the database kit failed; nothing was created" >&2
    exit 1
  }
if grep -q -E "^(Statement failed|SQL error|Dynamic SQL Error)" "$work/isql.log"; then
  cat "$work/isql.log" >&2
  echo "mkdb: the database kit failed; nothing was created" >&2
  exit 1
fi
mv "$tmpdb" "$final.part"
mv "$final.part" "$final"
echo "mkdb: created $final"
