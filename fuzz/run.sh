#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer) and runs the four side by side for a bounded
# time each, from its committed corpus, the inputs it adds going to <build>/added/<target>/.
# Prints the executions and the coverage of every target. A finding (a crash, a failed check, a
# hang) makes the script fail; its input stays in <build>/findings/ and is printed in base64, so
# that it outlives the machine.
#
# The targets are built without the sanitizers, which leave a fifth to a half of the executions;
# the added inputs are then replayed under AddressSanitizer and
# UndefinedBehaviorSanitizer by the sanitizer build's tests, as .ci/run does:
#   PONIRUN_FUZZ_INPUTS=$PWD/build/fuzz/added ctest --preset sanitize -R FuzzCorpus
# FUZZ_SANITIZE=1 fuzzes under both sanitizers instead.
#
# FUZZ_SECONDS sets the time per target (240), FUZZ_BUILD_DIR the build folder (build/fuzz).
# FUZZ_MERGE=1 adds to fuzz/corpus/ the new inputs that reach code no committed input reaches.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-240}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(line_input line_editor turns knowledge_load)

sanitize=$([ "${FUZZ_SANITIZE:-0}" = 1 ] && echo ON || echo OFF)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPONIRUN_SANITIZE="$sanitize" -DPONIRUN_FUZZ=ON -DPONIRUN_BENCH=OFF -DPONIRUN_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

findings="$build/findings"
added="$build/added"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$added"
mkdir -p "$findings"
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$added/$target"
  # The fuzzer's processor time, as `times` gives it for the children of its subshell.
  (
    status=0
    "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=12288 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$added/$target" "fuzz/corpus/$target" || status=$?
    times >"$scratch/$target.times"
    exit $status
  ) >"$scratch/$target.log" 2>&1 &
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
  count=$(find "$added/$target" -type f | wc -l)
  # "1m2.5s 0m0.5s": user and system time.
  cpu=$(tail -n 1 "$scratch/$target.times" | sed 's/\([0-9]*\)m\([0-9.]*\)s/\1 \2/g' |
    awk '{ printf "%.1f", $1 * 60 + $2 + $3 * 60 + $4 }')
  rates=$(awk -v runs="${runs:-0}" -v wall="$seconds" -v cpu="${cpu:-0}" 'BEGIN {
    printf "%.0f a second", runs / wall; if (cpu > 0) printf ", %.0f a processor second", runs / cpu }')
  echo "fuzz: $target: ${runs:-?} executions in $seconds s ($rates, ${cpu:-?} s of it)," \
    "$coverage, $count inputs added"
done

if [ "${FUZZ_MERGE:-0}" = 1 ] && [ $status = 0 ]; then
  # Only inputs that reach new edges are kept (hit counts aside), so the corpora stay small.
  for target in "${targets[@]}"; do
    "$build/fuzz/${target}_fuzzer" -merge=1 -use_counters=0 -max_len=12288 -timeout=20 \
      "fuzz/corpus/$target" "$added/$target" 2>&1 | grep 'MERGE-OUTER: .* new files' |
      sed "s/^/fuzz: $target: /"
  done
fi
exit $status
