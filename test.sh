#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run test
cmake --preset release -DPONIRUN_TESTS=ON -DPONIRUN_BENCH=ON >/dev/null
cmake --build --preset release
ctest --preset release
