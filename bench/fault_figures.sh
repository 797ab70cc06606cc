#!/usr/bin/env bash
# A server fault under load: quil-load with TERMINALS terminals on a throwaway
# PostgreSQL server for SECONDS; at START seconds the server is
#   restart: stopped (fast shutdown) and started again DOWN seconds later, or
#   stall:   frozen (every session's process stopped) for DOWN seconds.
# Prints, per terminal, the errors, the longest action and the seconds from the
# server's return to its first successful action, then the invariants' violations.
# Usage: bench/fault_figures.sh [restart|stall] [TERMINALS] [SECONDS] [START] [DOWN]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
fault="${1:-restart}" terminals="${2:-8}" seconds="${3:-30}" start="${4:-8}" down="${5:-10}"
case "$fault" in
  restart) command="$root/bench/pg-restart.sh $down" ;;
  stall) command="$root/bench/pg-stall.sh $down" ;;
  *) echo "usage: $0 [restart|stall] [TERMINALS] [SECONDS] [START] [DOWN]" >&2; exit 2 ;;
esac
# The password goes through the environment, never on a command line.
"$root/scripts/pg-cluster.sh" sh -c "
  export QUIL_DB_PASSWORD=\"\$PGPASSWORD\"
  odbc=\$(printf '%s' \"\$QUIL_TEST_ODBC\" | sed 's/PWD=[^;]*;//')
  '$build/quil-load' --odbc \"\$odbc\" --flavour postgres --create --terminals $terminals \
    --seconds $seconds --restart-at $start --restart-command '$command'"
