#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: the native build's, then the
# browser build's (under node and in headless Chromium), which also use the native programs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run test web
# The input method tests type in a Japanese locale (they are skipped where it cannot be made).
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || true
cmake --preset release -DPONIRUN_TESTS=ON -DPONIRUN_BENCH=ON >/dev/null
cmake --build --preset release
ctest --preset release
cmake --preset web -DPONIRUN_TESTS=ON >/dev/null
cmake --build --preset web
ctest --preset web
