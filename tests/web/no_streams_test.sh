#!/usr/bin/env bash
# The page's program holds no C++ stream: one use of one brings in the streams' locales, which
# were three tenths of the program. Read from the names of the probe that lists Asyncify's
# functions, the same link with the names kept.
#   no_streams_test.sh PROBE.wasm
set -euo pipefail
probe=$1
[[ -s $probe ]] || { echo "FAIL: no program at $probe" >&2; exit 1; }
grep -a -q "WebDevice" "$probe" || { echo "FAIL: $probe holds no names" >&2; exit 1; }
found=$(grep -a -o -E "std::__2::(ios_base|basic_ios|basic_[io]stream|basic_filebuf|basic_stringbuf|locale)[^(]{0,40}" \
  "$probe" | sort -u | head -5 || true)
if [[ -n $found ]]; then
  echo "FAIL: the page's program holds streams or their locales:" >&2
  echo "$found" >&2
  exit 1
fi
echo "the page's program holds no C++ stream"
