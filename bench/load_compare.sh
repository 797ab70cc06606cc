#!/usr/bin/env bash
# Load figures of two builds side by side in one run: quil-load of each build in turn
# (before, after, before, after...) on the embedded file and on one throwaway
# PostgreSQL server, so both see the same machine load.
# Usage: bench/load_compare.sh BEFORE_QUIL_LOAD AFTER_QUIL_LOAD [SECONDS] [ROUNDS]
# The password reaches quil-load through QUIL_DB_PASSWORD; a BEFORE build older than
# that rule takes it in its connection string when BEFORE_TAKES_PWD=1. The terminal
# counts: EMBEDDED_TERMINALS and POSTGRES_TERMINALS (default "1 8" each).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
before="$1"
after="$2"
seconds="${3:-20}"
rounds="${4:-2}"
embedded_terminals="${EMBEDDED_TERMINALS:-1 8}"
postgres_terminals="${POSTGRES_TERMINALS:-1 8}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

figure() { # output-file pattern field
  awk -v pattern="$2" -v field="$3" '$0 ~ pattern { print $field }' "$1"
}

# One line per build, backend and terminal count: the mean over the rounds.
run_all() { # runs inside the cluster: QUIL_TEST_ODBC is set
  export QUIL_DB_PASSWORD="$PGPASSWORD"
  local without_password
  without_password=$(printf '%s' "$QUIL_TEST_ODBC" | sed 's/PWD=[^;]*;//')
  for n in $(printf '%s\n' $embedded_terminals $postgres_terminals | sort -nu); do
    for round in $(seq "$rounds"); do
      for build in before after; do
        binary="$before" odbc="$without_password"
        [ "${BEFORE_TAKES_PWD:-0}" = 1 ] && odbc="$QUIL_TEST_ODBC"
        [ "$build" = after ] && binary="$after" odbc="$without_password"
        if [[ " $embedded_terminals " == *" $n "* ]]; then
          "$binary" --terminals "$n" --seconds "$seconds" --file "$work/load.db" --create \
            > "$work/embedded-$n-$build-$round.txt" 2>&1 || true
        fi
        if [[ " $postgres_terminals " == *" $n "* ]]; then
          "$binary" --terminals "$n" --seconds "$seconds" --odbc "$odbc" --flavour postgres --create \
            > "$work/postgres-$n-$build-$round.txt" 2>&1 || true
        fi
      done
    done
  done
}
export -f run_all
export before after seconds rounds work embedded_terminals postgres_terminals
"$root/scripts/pg-cluster.sh" bash -c run_all

echo "| backend | terminals | build | actions/s | statements/step | violations | errors | deadlocks |"
echo "|---|---|---|---|---|---|---|---|"
for backend in embedded postgres; do
  counts="$embedded_terminals"; [ "$backend" = postgres ] && counts="$postgres_terminals"
  for n in $counts; do
    for build in before after; do
      files=("$work/$backend-$n-$build"-*.txt)
      aps=$(for f in "${files[@]}"; do figure "$f" '^actions per second' 4; done | awk '{ s += $1 } END { if (NR) printf "%.1f", s / NR; else printf "-" }')
      sps=$(for f in "${files[@]}"; do figure "$f" '^statements per step' 4; done | awk '{ s += $1 } END { if (NR) printf "%.1f", s / NR; else printf "-" }')
      violations=$(for f in "${files[@]}"; do figure "$f" '^violations' 2; done | awk '{ s += $1 } END { print s }')
      errors=$(for f in "${files[@]}"; do figure "$f" '^errors' 2; done | awk '{ s += $1 } END { print s }')
      deadlocks=$(for f in "${files[@]}"; do figure "$f" '^deadlocks' 2; done | awk '{ s += $1 } END { print s }')
      echo "| $backend | $n | $build | $aps | $sps | $violations | $errors | $deadlocks |"
    done
  done
done
