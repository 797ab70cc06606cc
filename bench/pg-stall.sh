#!/usr/bin/env bash
# Freezes the sessions of the throwaway PostgreSQL server of scripts/pg-cluster.sh
# (SIGSTOP of every backend process: they still take TCP and never answer) for
# SECONDS, then lets them run on. Usage (inside scripts/pg-cluster.sh): bench/pg-stall.sh [SECONDS]
set -euo pipefail
seconds="${1:-15}"
: "${QUIL_PG_DATA:?run inside scripts/pg-cluster.sh}"
sessions="$(psql -At -d quil_test -c "SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()")"
kill -STOP $sessions
sleep "$seconds"
kill -CONT $sessions
echo "froze $(echo $sessions | wc -w) sessions for $seconds s"
