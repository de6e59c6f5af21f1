#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: ./run.sh [ponirun options]
# ./run.sh --web builds the browser's site and serves it at http://127.0.0.1:8000/ (the port
# stays fixed: the browser keeps the knowledge per address).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  scripts/install-deps.sh run web
  cmake --preset web -DPONIRUN_TESTS=OFF >/dev/null
  cmake --build --preset web --target ponirun_web
  echo "ぽにるん: http://127.0.0.1:8000/ (Ctrl-C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site 8000
fi
scripts/install-deps.sh run
# Without the test tools: the tests and benchmarks are left out of this build.
cmake --preset release -DPONIRUN_TESTS=OFF -DPONIRUN_BENCH=OFF >/dev/null
cmake --build --preset release --target ponirun
exec build/release/ponirun "$@"
