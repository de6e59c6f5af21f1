#!/usr/bin/env bash
# Measures what bench/README.md reports: the turns of ponirun_bench (medians of 10 repetitions;
# the turns that write once more with the file on a tmpfs),
# whole plain-mode runs of each workload's script against the same script on a knowledge file
# without sentences (median wall times of RUNS alternating pairs and their ratio), and the peak
# memory of each run (/usr/bin/time -v).   bench/measure.sh [RUNS]
# PONIRUN_BUILD names another configured release build folder than the preset's build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=${PONIRUN_BUILD:-build/release}
[ -n "${PONIRUN_BUILD:-}" ] || cmake --preset release >/dev/null
cmake --build "$build" --target ponirun ponirun_bench >/dev/null

"$build/bench/ponirun_bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 2>/dev/null | grep -E '_median|^Benchmark|^-'

if [ -d /dev/shm ]; then
  echo
  echo "the turns that write, with the knowledge file on a tmpfs (no device behind the write):"
  TMPDIR=/dev/shm "$build/bench/ponirun_bench" --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_filter='statement_(learned|asked|confirmed)|likes_|after_reload' 2>/dev/null | grep _median
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One whole run: a fresh copy of the knowledge file, the script on stdin, the reply dropped.
run() {
  cp "bench/workloads/$1/knowledge.dta" "$work/run.dta"
  "$build/ponirun" --plain --seed 2 --file "$work/run.dta" <"bench/workloads/$2/script.txt" >/dev/null
}
seconds() {
  local start end
  start=$(date +%s%N)
  run "$1" "$2"
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))"
}
peak_kib() {
  cp "bench/workloads/$1/knowledge.dta" "$work/run.dta"
  /usr/bin/time -v "$build/ponirun" --plain --seed 2 --file "$work/run.dta" \
    <"bench/workloads/$2/script.txt" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'
}

echo
echo "whole runs: median wall µs of $runs pairs, workload / no sentences, peak KiB"
for workload in realistic longest_chains most_name_pairs; do
  run "$workload" "$workload"  # warm-up
  : >"$work/times"
  for _ in $(seq "$runs"); do
    echo "$(seconds "$workload" "$workload") $(seconds no_sentences "$workload")" >>"$work/times"
  done
  python3 - "$workload" "$work/times" "$(peak_kib "$workload" "$workload")" \
    "$(peak_kib no_sentences "$workload")" <<'EOF'
import statistics, sys
name, path, peak, peak_empty = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
pairs = [tuple(map(int, line.split())) for line in open(path)]
a = statistics.median(p[0] for p in pairs)
b = statistics.median(p[1] for p in pairs)
ratio = statistics.median(p[0] / p[1] for p in pairs)
print(f"{name:16} {a:8.0f} µs  {b:8.0f} µs  ratio {ratio:4.2f}  peak {peak} KiB (no sentences {peak_empty} KiB)")
EOF
done
