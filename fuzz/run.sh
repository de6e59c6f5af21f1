#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs the four side by side for a bounded time each, from its committed corpus, new inputs
# going to a scratch folder. Prints the executions and the coverage of every target. A finding
# (a crash, a sanitizer report, a failed check, a hang) makes the script fail; its input stays
# in <build>/findings/ and is printed in base64, so that it outlives the machine.
#
# FUZZ_SECONDS sets the time per target (240), FUZZ_BUILD_DIR the build folder (build/fuzz).
# FUZZ_MERGE=1 adds to fuzz/corpus/ the new inputs that reach code no committed input reaches.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-240}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(line_input line_editor turns knowledge_load)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPONIRUN_SANITIZE=ON -DPONIRUN_FUZZ=ON -DPONIRUN_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

findings="$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=12288 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$scratch/$target" "fuzz/corpus/$target" >"$scratch/$target.log" 2>&1 &
  pids[$target]=$!
done

status=0
for target in "${targets[@]}"; do
  log="$scratch/$target.log"
  if ! wait "${pids[$target]}"; then
    status=1
    tail -n 80 "$log"
    echo "fuzz: $target FAILED; the input is in $findings/:"
    for input in "$findings/$target"-*; do
      [ -f "$input" ] || continue
      echo "$input (base64):"
      base64 "$input"
    done
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
  echo "fuzz: $target: ${runs:-?} executions in $seconds s, $coverage"
done

if [ "${FUZZ_MERGE:-0}" = 1 ] && [ $status = 0 ]; then
  # Only inputs that reach new edges are kept (hit counts aside), so the corpora stay small.
  for target in "${targets[@]}"; do
    "$build/fuzz/${target}_fuzzer" -merge=1 -use_counters=0 -max_len=12288 -timeout=20 \
      "fuzz/corpus/$target" "$scratch/$target" 2>&1 | grep 'MERGE-OUTER: .* new files' |
      sed "s/^/fuzz: $target: /"
  done
fi
exit $status
