#!/usr/bin/env bash
# Requests at the SQL Server wire double per statement run, for two builds side by
# side: `quil-db create --demo --flavour sqlserver` of each build in turn against a
# fresh tests/tds/fake_tds_server.py that answers as an empty database, counting what
# the real unixODBC + FreeTDS stack sends (SQL batches, each RPC procedure, transaction
# manager requests).
# Usage: bench/tds_requests.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/script.json" <<'JSON'
{"rules": [
  {"match": "FROM Q_SETUP$", "error": {"number": 208, "state": 1, "class": 16, "message": "Invalid object name 'Q_SETUP'."}},
  {"match": "SCHEMA_NAME\\(\\)", "rows": {"columns": [{"name": "schema_name", "type": "varchar"}], "values": [["dbo"]]}},
  {"match": "FROM INFORMATION_SCHEMA.TABLES", "rows": {"columns": [{"name": "n", "type": "int"}], "values": [[0]]}},
  {"match": "OUTPUT inserted.SILME_NO", "rows": {"columns": [{"name": "SILME_NO", "type": "bigint"}], "values": [[1]]}},
  {"match": "OUTPUT inserted.adisyon", "rows": {"columns": [{"name": "adisyon", "type": "bigint"}], "values": [[1]]}}
]}
JSON

for build in before after; do
  dir="$(cd "$([ "$build" = before ] && echo "$1" || echo "$2")" && pwd)"
  coproc server { exec python3 "$root/tests/tds/fake_tds_server.py" --record "$work/$build.jsonl" \
    --script "$work/script.json" --time-limit 300 --until-stdin-closes; }
  read -r _ port <&"${server[0]}"
  QUIL_DB_PASSWORD=x "$dir/quil-db" create --demo --flavour sqlserver \
    --odbc "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=$port;DATABASE=quil;UID=sa;TDS_Version=7.4;" > /dev/null
  exec {server[1]}>&-
  wait "$server_PID" || true
done

python3 - "$work" <<'PY'
import collections, json, sys
work = sys.argv[1]
print("%-28s %8s %8s" % ("requests of quil-db create --demo", "before", "after"))
counts = {}
for build in ("before", "after"):
    count = collections.Counter()
    for line in open("%s/%s.jsonl" % (work, build)):
        record = json.loads(line)
        kind = record["kind"]
        if kind == "rpc":
            kind = "rpc " + record["proc"]
        elif kind == "transaction":
            kind = "transaction " + record["request"]
        if kind != "login":
            count[kind] += 1
            count["all requests"] += 1
    counts[build] = count
for kind in sorted(set(counts["before"]) | set(counts["after"])):
    print("%-28s %8d %8d" % (kind, counts["before"][kind], counts["after"][kind]))
PY
