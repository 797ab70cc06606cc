#!/usr/bin/env bash
# Statements (and round trips) per waiter action and per load step of two builds, side
# by side in one run on one throwaway PostgreSQL server: round_trips_bench on the
# server and quil-load --count 200 --seed 7 --terminals 1 on the embedded file and on
# the server, each build in turn (before, after, before, after...).
# Usage: bench/statements_compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [PAIRS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
before="$(cd "$1" && pwd)"
after="$(cd "$2" && pwd)"
pairs="${3:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_all() { # runs inside the cluster: QUIL_TEST_ODBC is set
  cd "$work"
  # The password goes through the environment, never on a command line.
  export QUIL_DB_PASSWORD="$PGPASSWORD"
  odbc="$(printf '%s' "$QUIL_TEST_ODBC" | sed 's/PWD=[^;]*;//')"
  for pair in $(seq "$pairs"); do
    for build in before after; do
      dir="$before"; [ "$build" = after ] && dir="$after"
      "$dir/round_trips_bench" --benchmark_format=json > "bench-$build-$pair.json" 2>/dev/null
      rm -f load.db*
      "$dir/quil-load" --count 200 --seed 7 --terminals 1 --file "$work/load.db" --create \
        > "load-embedded-$build-$pair.txt" 2>&1
      "$dir/quil-load" --count 200 --seed 7 --terminals 1 --odbc "$odbc" --flavour postgres --create \
        > "load-postgres-$build-$pair.txt" 2>&1
    done
  done
}
export -f run_all
export before after pairs work
"$root/scripts/pg-cluster.sh" bash -c run_all

python3 - "$work" "$pairs" <<'EOF'
import glob, json, re, statistics, sys
work, pairs = sys.argv[1], int(sys.argv[2])
def mean(values):
    return statistics.mean(values) if values else float("nan")
counters = {}
for build in ("before", "after"):
    for path in glob.glob(f"{work}/bench-{build}-*.json"):
        for name, value in json.load(open(path))["benchmarks"][0].items():
            if name.endswith(" statements") or name.endswith(" round trips"):
                counters.setdefault(name, {}).setdefault(build, []).append(value)
print(f"PostgreSQL, per action (mean of {pairs} runs of each build)")
print("| action | before | after |")
print("|---|---|---|")
for name in sorted(counters):
    print(f"| {name} | {mean(counters[name].get('before', [])):.1f} | {mean(counters[name].get('after', [])):.1f} |")
print()
print("quil-load --count 200 --seed 7 --terminals 1, statements per step")
print("| backend | before | after |")
print("|---|---|---|")
for backend in ("embedded", "postgres"):
    row = []
    for build in ("before", "after"):
        values = []
        for path in glob.glob(f"{work}/load-{backend}-{build}-*.txt"):
            found = re.search(r"^statements per step ([\d.]+)", open(path).read(), re.M)
            if found:
                values.append(float(found.group(1)))
        row.append(f"{mean(values):.1f}")
    print(f"| {backend} | {row[0]} | {row[1]} |")
EOF
