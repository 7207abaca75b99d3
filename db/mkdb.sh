#!/usr/bin/env bash
# Creates a fresh clinic database file from the kit in this folder:
# every schema file, then every seed file, in name order, in one isql run.
#   db/mkdb.sh [--admin-password PASSWORD] OUTPUT.FDB
# The first administrator ("系统管理员") gets the password given; without one a
# random password is generated and printed once. The password is stored only
# in its hashed form (PBKDF2-HMAC-SHA256, the form the program verifies), and
# must be 1 to 8 characters without blanks at either end, because the login
# field takes at most 8 characters and ignores trailing blanks.
# The file is built under a temporary name and moved into place only when the
# whole kit ran without error, so a failed run never leaves half a database.
set -euo pipefail

usage="usage: mkdb.sh [--admin-password PASSWORD] OUTPUT.FDB"
admin_password=
admin_password_given=0
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --admin-password) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
                      admin_password=$2; admin_password_given=1; shift 2 ;;
    --admin-password=*) admin_password=${1#--admin-password=}; admin_password_given=1; shift ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) [ -z "$out" ] || { echo "$usage" >&2; exit 2; }; out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "$usage" >&2; exit 2; }
kit=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ISQL=${ISQL:-$(command -v isql-fb || command -v isql || true)}
[ -n "$ISQL" ] || { echo "mkdb: isql-fb not found (Debian package firebird3.0-utils)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "mkdb: python3 not found" >&2; exit 1; }

if [ "$admin_password_given" = 0 ]; then
  admin_password=$(python3 -c 'import secrets; a="ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789"; print("".join(secrets.choice(a) for _ in range(8)))')
fi
# The stored form: "$pb$" + Base64(12-byte salt) + "$" + Base64(first 21 bytes
# of PBKDF2-HMAC-SHA256, 100000 iterations, over the UTF-8 password).
admin_hash=$(PDX_ADMIN_PASSWORD="$admin_password" python3 -c '
import base64, hashlib, os, sys
pw = os.environ["PDX_ADMIN_PASSWORD"]
if not 1 <= len(pw) <= 8 or pw != pw.strip():
    sys.exit("mkdb: the administrator password must be 1 to 8 characters without blanks at either end")
salt = os.urandom(12)
key = hashlib.pbkdf2_hmac("sha256", pw.encode("utf-8"), salt, 100000, 21)
print("$pb$" + base64.b64encode(salt).decode() + "$" + base64.b64encode(key).decode())
')
case "$admin_hash" in
  '$pb$'*) [ ${#admin_hash} -eq 49 ] || { echo "mkdb: bad password hash" >&2; exit 1; } ;;
  *) echo "mkdb: bad password hash" >&2; exit 1 ;;
esac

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
  # The hash holds only Base64 characters and "$": safe inside the literal.
  echo "UPDATE G_AE01_A1 SET USERPASSWORD = '$admin_hash' WHERE USERSN = (SELECT MIN(USERSN) FROM G_AE01_A1);"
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
if [ "$admin_password_given" = 0 ]; then
  echo "mkdb: the first administrator 系统管理员 logs in with the password: $admin_password"
  echo "mkdb: (shown only this once; change it after the first login)"
fi
