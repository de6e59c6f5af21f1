#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: ./run.sh [ponirun options]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
# Without the test tools: the tests and benchmarks are left out of this build.
cmake --preset release -DPONIRUN_TESTS=OFF -DPONIRUN_BENCH=OFF >/dev/null
cmake --build --preset release --target ponirun
exec build/release/ponirun "$@"
