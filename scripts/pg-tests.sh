#!/usr/bin/env bash
# Runs the database test programs against the PostgreSQL database in QUIL_TEST_ODBC
# (one program at a time: each test empties that database), then creates a demo
# database on the same server with quil-db. Run it through scripts/pg-cluster.sh:
#
#   scripts/pg-cluster.sh scripts/pg-tests.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${QUIL_BUILD_DIR:-$root/build}}"
: "${QUIL_TEST_ODBC:?needs the connection string of a scratch database (scripts/pg-cluster.sh sets it)}"
export QT_QPA_PLATFORM=offscreen

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
failed=()
# Every program has a time limit, so that a hang fails with the program's name
# instead of running into the CI's own limit.
limit="${QUIL_TEST_PROGRAM_LIMIT:-300}"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The programs whose tests read and write the database; those not built yet are left out.
for name in store orders kitchen bill_printing payment flows odbc tools; do
  program="$build/test_$name"
  [ -x "$program" ] || continue
  start=$(now_ms)
  status=0
  timeout --kill-after=10 "$limit" "$program" >"$log" 2>&1 || status=$?
  if ((status == 0)); then
    count="$(grep -o 'PASSED  \] [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    echo "postgres: test_$name passed, ${count:-0} tests in $(($(now_ms) - start)) ms"
  else
    # What failed, without the lines of the tests that passed; a program stopped at its
    # limit names the test it was in.
    grep -v -e '^\[       OK \]' -e '^\[ RUN      \]' "$log" || true
    if ((status == 124 || status == 137)); then
      hung="$(grep '^\[ RUN      \]' "$log" | tail -n1 | sed 's/^\[ RUN      \] //')"
      echo "postgres: test_$name took more than $limit s, in ${hung:-its start}"
    fi
    echo "postgres: test_$name FAILED after $(($(now_ms) - start)) ms"
    failed+=("test_$name")
  fi
done

# The tool that sets up a server database, with the demo restaurant.
if timeout --kill-after=10 "$limit" createdb quil_demo &&
  timeout --kill-after=10 "$limit" "$build/quil-db" create --demo --flavour postgres \
  --odbc "${QUIL_TEST_ODBC/DATABASE=quil_test/DATABASE=quil_demo}" >"$log" 2>&1; then
  echo "postgres: quil-db create --demo passed"
else
  cat "$log"
  echo "postgres: quil-db create --demo FAILED"
  failed+=(quil-db)
fi

if ((${#failed[@]})); then
  echo "postgres: failed: ${failed[*]}"
  exit 1
fi
