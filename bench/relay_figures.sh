#!/usr/bin/env bash
# Milliseconds and round trips per waiter action of two builds through a relay that
# holds every chunk DELAY_MS each way (a tablet on a slow wireless link), side by side
# in one run on one throwaway PostgreSQL server: each build's round_trips_bench in
# turn (before, after, before, after...).
# Usage: bench/relay_figures.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [PAIRS] [DELAY_MS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
before="$(cd "$1" && pwd)"
after="$(cd "$2" && pwd)"
pairs="${3:-3}"
export QUIL_BENCH_DELAY_MS="${4:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_all() { # runs inside the cluster: QUIL_TEST_ODBC is set
  cd "$work"
  for pair in $(seq "$pairs"); do
    for build in before after; do
      dir="$before"; [ "$build" = after ] && dir="$after"
      "$dir/round_trips_bench" --benchmark_min_time=2 --benchmark_format=json > "bench-$build-$pair.json" 2>/dev/null
    done
  done
}
export -f run_all
export before after pairs work
"$root/scripts/pg-cluster.sh" bash -c run_all

python3 - "$work" "$pairs" "$QUIL_BENCH_DELAY_MS" <<'PY'
import glob, json, statistics, sys
work, pairs, delay = sys.argv[1], int(sys.argv[2]), sys.argv[3]
figures = {}  # action -> figure -> build -> values
for build in ("before", "after"):
    for path in glob.glob(f"{work}/bench-{build}-*.json"):
        for name, value in json.load(open(path))["benchmarks"][0].items():
            for figure in ("ms", "round trips"):
                if name.endswith(" " + figure):
                    action = name[: -len(figure) - 1]
                    figures.setdefault(action, {}).setdefault(figure, {}).setdefault(build, []).append(value)
def median(values):
    return statistics.median(values) if values else float("nan")
print(f"PostgreSQL through a relay adding {delay} ms each way (median of {pairs} runs of each build)")
print("| action | ms before | ms after | round trips before | round trips after |")
print("|---|---|---|---|---|")
for action in sorted(figures):
    f = figures[action]
    cells = [median(f.get(figure, {}).get(build, [])) for figure in ("ms", "round trips") for build in ("before", "after")]
    print(f"| {action} | {cells[0]:.1f} | {cells[1]:.1f} | {cells[2]:.1f} | {cells[3]:.1f} |")
PY
