#!/usr/bin/env bash
# Load figures: quil-load with 2, 8 and 32 terminals on the embedded file (WAL) and on
# a throwaway PostgreSQL server over ODBC. Usage: bench/load_figures.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
seconds="${1:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

summary() { # backend terminals output-file
  awk -v backend="$1" -v n="$2" '
    /^actions per second/ { aps = $4 }
    /^errors/ { errors = $2 }
    /^deadlocks/ { deadlocks = $2 }
    /^violations/ { violations = $2 }
    END { printf "| %s | %s | %s | %s | %s | %s |\n", backend, n, aps, violations, errors, deadlocks }' "$3"
}

echo "| backend | terminals | actions/s | violations | errors in the logs | deadlocks |"
echo "|---|---|---|---|---|---|"
for n in 2 8 32; do
  "$build/quil-load" --terminals "$n" --seconds "$seconds" --file "$work/load.db" --create > "$work/sqlite-$n.txt" || true
  summary "embedded (WAL)" "$n" "$work/sqlite-$n.txt"
done
for n in 2 8 32; do
  # The password goes through the environment, never on a command line.
  "$root/scripts/pg-cluster.sh" sh -c "export QUIL_DB_PASSWORD=\"\$PGPASSWORD\"
     '$build/quil-load' --odbc \"\$(printf '%s' \"\$QUIL_TEST_ODBC\" | sed 's/PWD=[^;]*;//')\" --flavour postgres \
     --create --terminals $n --seconds $seconds" > "$work/pg-$n.txt" 2>&1 || true
  summary "PostgreSQL (ODBC)" "$n" "$work/pg-$n.txt"
done
cat "$work"/*.txt > "${LOAD_DETAILS:-/dev/null}"
