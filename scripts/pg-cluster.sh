#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL server and returns its exit status.
#
#   scripts/pg-cluster.sh COMMAND [ARGS...]
#
# The server lives in a temporary folder, listens on 127.0.0.1 at a free port, runs as
# an unprivileged user (nobody, when started by root) and is stopped and deleted when
# the command ends, however it ends. The command finds in its environment:
#   QUIL_TEST_ODBC     ODBC connection string (psqlODBC) of the empty database quil_test
#   QUIL_TEST_FLAVOUR  postgres
#   PGHOST PGPORT PGUSER PGPASSWORD, and the server's programs (createdb, psql) on PATH
#   QUIL_PG_DATA QUIL_PG_OWNER QUIL_PG_OPTIONS  the data folder, the user the server runs
#                      as (empty: this one) and its start options (bench/pg-restart.sh)
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

bin="${QUIL_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)}"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-cluster: no PostgreSQL server programs found (scripts/deps.sh installs postgresql)" >&2
  exit 1
fi

folder="$(mktemp -d /tmp/quil-pg.XXXXXX)"
owner=""
if [ "$(id -u)" -eq 0 ]; then
  owner=nobody
  chown "$owner:" "$folder"
fi
# Runs a server program as the folder's owner, from inside the folder.
as_owner() {
  if [ -n "$owner" ]; then
    (cd "$folder" && runuser -u "$owner" -- "$@")
  else
    (cd "$folder" && "$@")
  fi
}
stop() {
  if [ -f "$folder/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 130' INT TERM

password="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
(umask 077 && printf '%s\n' "$password" >"$folder/password")
[ -n "$owner" ] && chown "$owner:" "$folder/password"
as_owner "$bin/initdb" -D "$folder/data" -U quil --pwfile="$folder/password" -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 >"$folder/initdb.log" 2>&1 || {
  cat "$folder/initdb.log" >&2
  exit 1
}
rm -f "$folder/password"

# A port nobody listens on; another program may take it before the server does, so
# the start is tried again on another port when binding fails.
started=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
  port=$((20000 + RANDOM % 40000))
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    continue
  fi
  # Durability is of no use for a database that is deleted afterwards.
  options="-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 -o "$options" start >/dev/null; then
    started=yes
    break
  fi
  grep -q "could not bind\|Address already in use" "$folder/server.log" 2>/dev/null || break
done
if [ -z "$started" ]; then
  echo "pg-cluster: the PostgreSQL server did not start" >&2
  cat "$folder/server.log" >&2 2>/dev/null || true
  exit 1
fi

export PGHOST=127.0.0.1 PGPORT="$port" PGUSER=quil PGPASSWORD="$password" PATH="$bin:$PATH"
export QUIL_PG_DATA="$folder/data" QUIL_PG_OWNER="$owner" QUIL_PG_OPTIONS="$options"
createdb quil_test
export QUIL_TEST_FLAVOUR=postgres
export QUIL_TEST_ODBC="DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=$port;DATABASE=quil_test;UID=quil;PWD=$password;"
status=0
"$@" || status=$?
exit "$status"
