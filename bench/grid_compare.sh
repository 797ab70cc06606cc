#!/usr/bin/env bash
# The grid rebuild at 1000 tables on the embedded file, two builds in turn:
#   bench/grid_compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [PAIRS]
# Prints each run's time per rebuild (wall and CPU, ms), overtime colouring off and on.
set -euo pipefail
before="$1" after="$2" pairs="${3:-3}"
echo "| run | build | overtime | wall ms | CPU ms |"
echo "|---|---|---|---|---|"
for pair in $(seq "$pairs"); do
  for build in "$before" "$after"; do
    "$build/grid_bench" --benchmark_filter='BM_OneRead/tables:1000' --benchmark_format=csv 2>/dev/null |
      awk -F, -v pair="$pair" -v build="$build" '/^"BM_OneRead/ {
        split($1, name, "overtime:"); printf "| %s | %s | %s | %.2f | %.2f |\n", pair, build, substr(name[2], 1, 1), $3, $4 }'
  done
done
