#!/usr/bin/env bash
# Repaint gaps while printing, before and after: builds bench/repaint_gaps_bench.cpp
# on the tree of BASE (default main) in a temporary folder, or takes the program
# REPAINT_GAPS_BEFORE already built there, and runs it in turns with this tree's
# build, ROUNDS times each. Usage: bench/repaint_gaps.sh [BASE] [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
base="${1:-main}"
rounds="${2:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

before="${REPAINT_GAPS_BEFORE:-}"
if [ -z "$before" ]; then
  mkdir -p "$work/src"
  git -C "$root" archive "$base" | tar -x -C "$work/src"
  cp "$root/bench/repaint_gaps_bench.cpp" "$work/src/bench/"
  cp "$root"/tests/support/silent_printer.* "$work/src/tests/support/"
  cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$work/build" -j2 --target repaint_gaps_bench >/dev/null
  before="$work/build/repaint_gaps_bench"
fi
cmake --build "$build" -j2 --target repaint_gaps_bench >/dev/null

export QT_QPA_PLATFORM=offscreen
echo "| build | case | longest gap between repaints (ms) | total (ms) |"
echo "|---|---|---|---|"
for _ in $(seq "$rounds"); do
  for which in before after; do
    program="$build/repaint_gaps_bench"
    [ "$which" = before ] && program="$before"
    "$program" --benchmark_format=csv 2>/dev/null | awk -F, -v which="$which" '
      NR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
      { name = $1; gsub(/"|\/iterations.*/, "", name)
        printf "| %s | %s | %.0f | %.0f |\n", which, name, $column["\"longest_gap_ms\""], $column["\"total_ms\""] }'
  done
done
