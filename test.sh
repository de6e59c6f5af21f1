#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the native build's, then the
# browser build's (under node and in headless Chromium), which also use the native programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
