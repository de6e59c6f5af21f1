#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: ./run.sh [ponirun options]
# ./run.sh --web builds the browser's site and serves it at http://127.0.0.1:8000/ (the port
# stays fixed: the browser keeps the knowledge per address).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [ "${1:-}" = "--web" ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web --target ponirun_web
  echo "ぽにるん: http://127.0.0.1:8000/ (Ctrl-C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site 8000
fi
cmake --preset release >/dev/null
cmake --build --preset release --target ponirun
exec build/release/ponirun "$@"
