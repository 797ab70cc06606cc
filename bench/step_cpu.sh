#!/usr/bin/env bash
# CPU per load step of two builds, side by side in one run: quil-load --terminals 1
# --count STEPS --seed 7 of each build in turn (before, after, before, after...) on the
# embedded file and on one throwaway PostgreSQL server. The client's CPU is the
# operating system's account of quil-load and its worker; the server's is what the
# server's processes spent meanwhile (its ended sessions and those still running).
# Usage: bench/step_cpu.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [STEPS] [PAIRS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
before="$(cd "$1" && pwd)"
after="$(cd "$2" && pwd)"
steps="${3:-300}"
pairs="${4:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_all() { # runs inside the cluster: QUIL_TEST_ODBC is set
  cd "$work"
  export QUIL_DB_PASSWORD="$PGPASSWORD"
  local odbc server tick
  odbc="$(printf '%s' "$QUIL_TEST_ODBC" | sed 's/PWD=[^;]*;//')"
  server="$(head -n1 "$QUIL_PG_DATA/postmaster.pid")"
  tick="$(getconf CLK_TCK)"
  # Seconds of CPU the server's processes spent so far: the postmaster's reaped
  # children and its live ones.
  server_cpu() {
    cat /proc/[0-9]*/stat 2>/dev/null | awk -v server="$server" -v tick="$tick" '
      $1 == server { total += $16 + $17 }
      $4 == server { total += $14 + $15 }
      END { printf "%.3f", total / tick }'
  }
  for pair in $(seq "$pairs"); do
    for build in before after; do
      dir="$before"; [ "$build" = after ] && dir="$after"
      rm -f load.db*
      # A fresh database of one step: quil-load refuses zero terminals.
      "$dir/quil-load" --terminals 1 --count 1 --file load.db --create > /dev/null
      /usr/bin/time -f '%U %S' -o "embedded-$build-$pair.cpu" \
        "$dir/quil-load" --terminals 1 --count "$steps" --seed 7 --file load.db > "embedded-$build-$pair.txt" 2>&1
      "$dir/quil-load" --terminals 1 --count 1 --odbc "$odbc" --flavour postgres --create > /dev/null
      sleep 1 # the set-up's sessions end
      start=$(server_cpu)
      /usr/bin/time -f '%U %S' -o "postgres-$build-$pair.cpu" \
        "$dir/quil-load" --terminals 1 --count "$steps" --seed 7 --odbc "$odbc" --flavour postgres \
        > "postgres-$build-$pair.txt" 2>&1
      sleep 1
      echo "$start $(server_cpu)" | awk '{ print $2 - $1 }' > "postgres-$build-$pair.server"
    done
  done
}
export -f run_all
export before after steps pairs work
"$root/scripts/pg-cluster.sh" bash -c run_all

python3 - "$work" "$steps" <<'PY'
import glob, statistics, sys
work, steps = sys.argv[1], int(sys.argv[2])
def median(values):
    return statistics.median(values) if values else float("nan")
def client(path):  # user and system seconds
    user, system = map(float, open(path).read().split()[-2:])
    return user, system
print(f"ms of CPU per load step (quil-load --terminals 1 --count {steps} --seed 7, median of the pairs)")
print("| backend | figure | before | after | after/before |")
print("|---|---|---|---|---|")
for backend in ("embedded", "postgres"):
    rows = {"client user": {}, "client system": {}, "client total": {}, "server": {}}
    for build in ("before", "after"):
        cpu = [client(p) for p in sorted(glob.glob(f"{work}/{backend}-{build}-*.cpu"))]
        rows["client user"][build] = median([u for u, s in cpu])
        rows["client system"][build] = median([s for u, s in cpu])
        rows["client total"][build] = median([u + s for u, s in cpu])
        server = [float(open(p).read()) for p in sorted(glob.glob(f"{work}/{backend}-{build}-*.server"))]
        rows["server"][build] = median(server)
    for figure, values in rows.items():
        if values["before"] != values["before"]:  # no figure (nan)
            continue
        b, a = values["before"] * 1000 / steps, values["after"] * 1000 / steps
        print(f"| {backend} | {figure} | {b:.2f} | {a:.2f} | {a / b if b else float('nan'):.2f} |")
PY
