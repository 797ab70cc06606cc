#!/usr/bin/env bash
# Orders through an outage: quil-load --outage with TERMINALS terminals on the first
# TABLES tables of the hall of a throwaway PostgreSQL server for SECONDS; at START
# seconds the server is stopped for DOWN seconds. Prints quil-load's figures: "offline"
# (orders taken into the terminals' books), "replayed" (written from them), the kitchen
# lines on paper (each exactly once) and the invariants' violations.
# Further words go to quil-load (--kill-in-write: terminal 0 is killed in the middle of
# writing its book, and started again on it).
# Usage: bench/outage_figures.sh [TERMINALS] [TABLES] [SECONDS] [START] [DOWN] [QUIL-LOAD OPTIONS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
terminals="${1:-8}" tables="${2:-1}" seconds="${3:-40}" start="${4:-8}" down="${5:-20}" more="${*:6}"
# The password goes through the environment, never on a command line.
"$root/scripts/pg-cluster.sh" sh -c "
  export QUIL_DB_PASSWORD=\"\$PGPASSWORD\"
  odbc=\$(printf '%s' \"\$QUIL_TEST_ODBC\" | sed 's/PWD=[^;]*;//')
  '$build/quil-load' --odbc \"\$odbc\" --flavour postgres --create --outage --terminals $terminals \
    --tables $tables --seconds $seconds --restart-at $start --restart-command '$root/bench/pg-restart.sh $down' $more"
