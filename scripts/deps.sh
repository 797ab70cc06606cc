#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when missing.
set -euo pipefail
scripts="$(cd "$(dirname "$0")" && pwd)"
source "$scripts/install-packages.sh"
install_packages cmake g++ pkg-config qt6-base-dev qt6-serialport-dev \
  unixodbc-dev tdsodbc odbc-postgresql postgresql libsqlite3-dev libgtest-dev libgmock-dev \
  libbenchmark-dev xvfb xauth fonts-dejavu-core python3 dpkg-dev lintian clang-format

# The T-SQL grammar of the statement parse test (tests/sql), from the npm registry.
tsql="$scripts/../tests/sql"
if [ ! -d "$tsql/node_modules/antlr4ts-sql" ]; then
  command -v npm >/dev/null || install_packages nodejs npm
  npm ci --prefix "$tsql" --no-audit --no-fund >/dev/null
fi
