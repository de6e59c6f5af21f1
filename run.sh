#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: ./run.sh [ponirun options]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ponirun
exec build/release/ponirun "$@"
