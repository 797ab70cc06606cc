#!/usr/bin/env bash
# Checks that every C++ file of src/, tests/ and bench/ is in the format of
# .clang-format; clang-format names each file that is not, and the status is 1.
# With --fix, rewrites those files instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench -path tests/sql/node_modules -prune -o \
                          -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
