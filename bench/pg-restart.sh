#!/usr/bin/env bash
# Stops the throwaway PostgreSQL server of scripts/pg-cluster.sh (fast shutdown: open
# sessions are ended), keeps it down for DOWN seconds and starts it again; returns once
# it accepts connections. Usage (inside scripts/pg-cluster.sh): bench/pg-restart.sh [DOWN]
set -euo pipefail
down="${1:-10}"
: "${QUIL_PG_DATA:?run inside scripts/pg-cluster.sh}"
ctl() {
  if [ -n "${QUIL_PG_OWNER:-}" ]; then
    runuser -u "$QUIL_PG_OWNER" -- pg_ctl -D "$QUIL_PG_DATA" "$@"
  else
    pg_ctl -D "$QUIL_PG_DATA" "$@"
  fi
}
ctl stop -m fast -w >/dev/null
sleep "$down"
ctl start -w -t 60 -l "$QUIL_PG_DATA/../server.log" -o "$QUIL_PG_OPTIONS" >/dev/null
