#!/usr/bin/env bash
# Every kitchen line on paper exactly once with many terminals on one table:
# quil-load's one-table mode on the embedded file and on a throwaway PostgreSQL
# server, one line per backend.
# Usage: bench/one_table_figures.sh BUILD_DIR [TERMINALS] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
terminals="${2:-8}"
seconds="${3:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

summary() { # backend output-file
  awk -v backend="$1" '
    /^actions per second/ { rate = $4 }
    /^violations/ { violations = $2 }
    /^kitchen lines/ { gsub("[,:]", ""); lines = $3; twice = $9; never = $12 }
    END { printf "| %s | %s | %s | %s | %s | %s |\n", backend, rate, lines, twice, never, violations }' "$2"
}

echo "quil-load --tables 1, $terminals terminals, $seconds s"
echo "| backend | actions/s | kitchen lines | printed twice | never printed | violations |"
echo "|---|---|---|---|---|---|"
"$build/quil-load" --terminals "$terminals" --seconds "$seconds" --tables 1 --file "$work/load.db" --create \
  > "$work/embedded.txt" || true
summary "embedded" "$work/embedded.txt"
# The password goes through the environment, never on a command line.
"$root/scripts/pg-cluster.sh" sh -c "export QUIL_DB_PASSWORD=\"\$PGPASSWORD\"
   '$build/quil-load' --odbc \"\$(printf '%s' \"\$QUIL_TEST_ODBC\" | sed 's/PWD=[^;]*;//')\" --flavour postgres \
   --create --tables 1 --terminals $terminals --seconds $seconds" > "$work/postgres.txt" 2>&1 || true
summary "PostgreSQL" "$work/postgres.txt"
cat "$work"/*.txt > "${LOAD_DETAILS:-/dev/null}"
