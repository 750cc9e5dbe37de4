#!/usr/bin/env bash
# The PostgreSQL server of one test run: `start STATEFILE` makes a cluster in a new temporary
# directory (initdb, a Unix socket there, a free port), starts it and writes the directory to
# STATEFILE; `stop STATEFILE` stops it and removes the directory. A test that stops or restarts
# its server runs one of its own: `restart STATEFILE` restarts it as a server restart in a
# workshop does (its sessions end), `down STATEFILE` stops it keeping its files and `up STATEFILE`
# starts it again. The server refuses to run as root, so as root it runs as the package's
# "postgres" account (or "nobody").
set -euo pipefail
action=$1
state=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "PostgreSQL is not installed (Debian package postgresql; scripts/install-deps.sh installs it)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$account" -- "$@"
  else
    "$@"
  fi
}

# A server for tests only: nothing needs to survive a crash of it.
server_options() {
  echo "-k $1 -p $2 -c listen_addresses=127.0.0.1 -c ssl=on -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400 -c shared_buffers=64MB"
}

account=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  account=postgres
  id postgres >/dev/null 2>&1 || account=nobody
fi

case "$action" in
start)
  if [ -f "$state" ]; then
    old=$(cat "$state")
    [ -d "$old" ] && as_server "$bindir/pg_ctl" -D "$old/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$old"
  fi
  dir=$(mktemp -d /tmp/zrc-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown "$account" "$dir"
  as_server "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # TLS on the loopback address with a certificate of its own (server.crt: the root a client
  # must trust), and one account that must give its password, for the tests of both.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost \
    -keyout "$dir/data/server.key" -out "$dir/data/server.crt" >/dev/null 2>&1
  chmod 600 "$dir/data/server.key"
  cp "$dir/data/server.crt" "$dir/server.crt"
  [ "$(id -u)" -eq 0 ] && chown "$account" "$dir/data/server.key" "$dir/data/server.crt"
  printf '%s\n' "local all zrc_password scram-sha-256" "host all zrc_password 127.0.0.1/32 scram-sha-256" \
    "local all all trust" "host all all 127.0.0.1/32 trust" >"$dir/data/pg_hba.conf"
  as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$(server_options "$dir" "$port")" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  as_server "$bindir/psql" -h "$dir" -p "$port" -U postgres -d postgres -qAt \
    -c "CREATE ROLE zrc_password LOGIN SUPERUSER PASSWORD 'test-only-password'" >/dev/null
  echo "$port" >"$dir/port"
  echo "$dir" >"$state"
  echo "PostgreSQL test server in $dir, port $port"
  ;;
restart|down|up)
  dir=$(cat "$state")
  case "$action" in
  restart) as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null ;;
  down) as_server "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null ;;
  up) as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$(server_options "$dir" "$(cat "$dir/port")")" \
        start >/dev/null ;;
  esac || { cat "$dir/server.log" >&2; exit 1; }
  ;;
stop)
  [ -f "$state" ] || exit 0
  dir=$(cat "$state")
  if [ -d "$dir" ]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
  ;;
*)
  echo "usage: $0 start|stop|restart|down|up STATEFILE" >&2
  exit 2
  ;;
esac
