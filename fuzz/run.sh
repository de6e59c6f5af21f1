#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time from its committed corpus, new inputs going to a scratch
# folder. Prints the executions of every target; a crash leaves its input in
# <build>/findings/ and makes the script fail. FUZZ_SECONDS sets the time per target,
# FUZZ_BUILD_DIR the build folder (build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(line_input line_editor turns knowledge_load)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPONIRUN_SANITIZE=ON -DPONIRUN_FUZZ=ON -DPONIRUN_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

findings="$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=12288 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$scratch/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
    tail -n 80 "$log"
    echo "fuzz: $target FAILED; the input is in $findings/"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  echo "fuzz: $target: ${runs:-?} executions in $seconds s, $coverage"
done
exit $status
