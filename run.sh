#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it: ./run.sh [ponirun options]. The
# program runs in the folder run.sh was started from, so that a relative path (--file rel.dta)
# means what it says there.
# ./run.sh --web [--port N] builds the browser's site and serves it at http://127.0.0.1:N/ (N is
# 8000 unless told; keep it: the browser keeps the knowledge per address).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--web" ]; then
  shift
  port=8000
  while [ $# -gt 0 ]; do
    case $1 in
      --port=*) port=${1#--port=} ;;
      --port)
        [ $# -ge 2 ] || { echo "run.sh: --port needs a number" >&2; exit 2; }
        port=$2
        shift
        ;;
      *) echo "run.sh: --web takes only --port N, not '$1'" >&2; exit 2 ;;
    esac
    shift
  done
  if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
    echo "run.sh: --port needs a number from 1 to 65535, not '$port'" >&2
    exit 2
  fi
  cd "$source_dir"
  scripts/install-deps.sh run web
  cmake --preset web -DPONIRUN_TESTS=OFF >/dev/null
  cmake --build --preset web --target ponirun_web
  # A port in use is said in one line, not in a traceback.
  exec python3 -c '
import functools, http.server, sys
port, site = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    sys.exit(f"run.sh: cannot serve at 127.0.0.1:{port}: {error.strerror}; "
             "choose another port: ./run.sh --web --port N")
print(f"ぽにるん: http://127.0.0.1:{port}/ (Ctrl-C stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$((10#$port))" build/web/site
fi
(
  cd "$source_dir"
  scripts/install-deps.sh run
  # Without the test tools: the tests and benchmarks are left out of this build. All its targets
  # are built, the manual pages and messages too, so that the README's package command works.
  cmake --preset release -DPONIRUN_TESTS=OFF -DPONIRUN_BENCH=OFF >/dev/null
  cmake --build --preset release
)
exec "$source_dir/build/release/ponirun" "$@"
