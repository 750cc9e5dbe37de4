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

# A new cluster in $1/data (the directory is the server account's) with its certificate in
# $1/server.crt. TLS on the loopback address with a certificate of its own (server.crt: the root
# a client must trust), and one account that must give its password, for the tests of both.
make_cluster() {
  as_server "$bindir/initdb" -D "$1/data" -U postgres -A trust -E UTF8 --no-locale >"$1/initdb.log" 2>&1 \
    || { cat "$1/initdb.log" >&2; exit 1; }
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost \
    -keyout "$1/data/server.key" -out "$1/data/server.crt" >/dev/null 2>&1
  chmod 600 "$1/data/server.key"
  cp "$1/data/server.crt" "$1/server.crt"
  [ "$(id -u)" -eq 0 ] && chown "$account" "$1/data/server.key" "$1/data/server.crt"
  printf '%s\n' "local all zrc_password scram-sha-256" "host all zrc_password 127.0.0.1/32 scram-sha-256" \
    "local all all trust" "host all all 127.0.0.1/32 trust" >"$1/data/pg_hba.conf"
  echo "CREATE ROLE zrc_password LOGIN SUPERUSER PASSWORD 'test-only-password'" \
    | as_server "$bindir/postgres" --single -D "$1/data" postgres >"$1/role.log" 2>&1 \
    || { cat "$1/role.log" >&2; exit 1; }
}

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
  # A run with a templates folder (ZRC_TEST_TEMPLATES) makes its cluster there once and each
  # server of a test of its own starts from a copy: initdb and a key take seconds, a copy a blink.
  if [ -n "${ZRC_TEST_TEMPLATES:-}" ] && [ -d "$ZRC_TEST_TEMPLATES" ]; then
    template=$ZRC_TEST_TEMPLATES/pg-cluster
    (
      flock 9
      if [ ! -d "$template" ]; then
        rm -rf "$template.new"
        mkdir "$template.new"
        chmod 755 "$template.new"
        [ "$(id -u)" -eq 0 ] && chown "$account" "$template.new"
        make_cluster "$template.new"
        mv "$template.new" "$template"
      fi
    ) 9>"$template.lock"
    cp -a "$template/data" "$dir/data"
    cp -a "$template/server.crt" "$dir/server.crt"
  else
    make_cluster "$dir"
  fi
  # Debian's interpreter where there is one: a version manager's shim first on the path starts a
  # shell script or two before Python, seconds a call.
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  port=$("$python" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$(server_options "$dir" "$port")" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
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
    # Its files go with it: nothing to write out first.
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state"
  ;;
*)
  echo "usage: $0 start|stop|restart|down|up STATEFILE" >&2
  exit 2
  ;;
esac
