#!/usr/bin/env bash
# Deadlocks under plain load: RUNS runs of SECONDS each with 8 and with 32
# terminals on a throwaway PostgreSQL server, one fresh demo database per run.
# Prints one table row per run: deadlocks, errors, violations and actions/s.
# Usage: bench/deadlock_runs.sh [RUNS] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
runs="${1:-5}" seconds="${2:-60}"
echo "| terminals | run | deadlocks | errors | violations | actions/s |"
echo "|---|---|---|---|---|---|"
for terminals in 8 32; do
  for run in $(seq "$runs"); do
    # The password goes through the environment, never on a command line.
    "$root/scripts/pg-cluster.sh" sh -c "
      export QUIL_DB_PASSWORD=\"\$PGPASSWORD\"
      odbc=\$(printf '%s' \"\$QUIL_TEST_ODBC\" | sed 's/PWD=[^;]*;//')
      '$build/quil-load' --odbc \"\$odbc\" --flavour postgres --create --terminals $terminals \
        --seconds $seconds --seed $run" 2>&1 |
      awk -v n="$terminals" -v run="$run" '
        /^actions per second/ { aps = $4 }
        /^errors/ { errors = $2 }
        /^deadlocks/ { deadlocks = $2 }
        /^violations/ { violations = $2 }
        END { printf "| %s | %s | %s | %s | %s | %s |\n", n, run, deadlocks, errors, violations, aps }'
  done
done
