#!/usr/bin/env bash
# Configures and builds into build/ (or $QUIL_BUILD_DIR); arguments go to the
# configure step (scripts/test passes -DQUIL_WERROR=ON).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIL_BUILD_DIR:-$root/build}"
launcher=()
# ccache, where installed, keeps rebuilds of unchanged files cheap.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The prefix of a Debian package, so that the package test makes (and lintian
# checks) packages as scripts/package does.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
