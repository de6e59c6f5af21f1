#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the native build's, then the
# browser build's (under node and in headless Chromium), which also use the native programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run test web
cmake --preset release -DPONIRUN_TESTS=ON -DPONIRUN_BENCH=ON >/dev/null
cmake --build --preset release
ctest --preset release
cmake --preset web -DPONIRUN_TESTS=ON >/dev/null
cmake --build --preset web
ctest --preset web
