#!/usr/bin/env bash
# Starts a private Firebird 3 server for the network-edition tests: loopback
# only, a port of its own, a random SYSDBA password, and a fresh copy of the
# template clinic database. Writes what the tests need into ROOT/server.env.
#   start.sh ROOT TEMPLATE.FDB
set -euo pipefail
root=${1:?usage: start.sh ROOT TEMPLATE.FDB}
template=${2:?usage: start.sh ROOT TEMPLATE.FDB}
fbhome=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -x /usr/sbin/firebird ] || { echo "start.sh: /usr/sbin/firebird is missing: install the Debian package firebird3.0-server" >&2; exit 1; }
command -v isql-fb >/dev/null || { echo "start.sh: isql-fb is missing: install the Debian package firebird3.0-utils" >&2; exit 1; }
command -v python3 >/dev/null || { echo "start.sh: python3 is missing: install the Debian package python3" >&2; exit 1; }

"$(dirname "$0")/stop.sh" "$root" || true
rm -rf "$root"
mkdir -p "$root/lock" "$root/data"
for item in intl plugins lib UDF firebird.msg plugins.conf fbtrace.conf; do
  ln -s "$fbhome/$item" "$root/$item"
done
cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
chmod 600 "$root/security3.fdb"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
UdfAccess = None
CONF

echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
  FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null

cp "$template" "$root/data/TAVO_DATA.FDB"
chmod 600 "$root/data/TAVO_DATA.FDB"

FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" FIREBIRD_TMP="$root/lock" \
  setsid /usr/sbin/firebird > "$root/server.log" 2>&1 < /dev/null &
echo $! > "$root/server.pid"

for _ in $(seq 1 100); do
  if python3 -c "import socket,sys; s=socket.socket(); s.settimeout(0.2); sys.exit(s.connect_ex(('127.0.0.1',$port)))"; then
    cat > "$root/server.env" <<ENV
PARDEXA_TEST_FB_HOST=127.0.0.1
PARDEXA_TEST_FB_PORT=$port
PARDEXA_TEST_FB_USER=SYSDBA
PARDEXA_TEST_FB_PASSWORD=$password
PARDEXA_TEST_FB_DATABASE=$root/data/TAVO_DATA.FDB
ENV
    chmod 600 "$root/server.env"
    echo "test Firebird server listening on 127.0.0.1:$port"
    exit 0
  fi
  sleep 0.1
done
echo "the test Firebird server did not start:" >&2
cat "$root/server.log" >&2
exit 1
