#!/bin/bash
# Replays one transcript case by hand and shows how its output differs from the expectation.
#   replay.sh NAME [PROGRAM]
# PROGRAM defaults to $PONIRUN_BINARY, else the most recently built build/*/ponirun.
# The run's stdout, stderr and knowledge file stay in a temporary folder, named at the end.
set -u
here=$(cd "$(dirname "$0")" && pwd)
case_dir="$here/cases/${1:?usage: replay.sh NAME [PROGRAM]}"
[ -f "$case_dir/input.txt" ] || { echo "no case $case_dir" >&2; exit 2; }
program=${2:-${PONIRUN_BINARY:-$(ls -t "$here"/../../build/*/ponirun 2>/dev/null | head -n 1)}}
[ -x "$program" ] || { echo "no program to run; pass its path" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ponirun-replay-XXXXXX")
[ -f "$case_dir/knowledge.dta" ] && cp "$case_dir/knowledge.dta" "$work/PONIRUN.DTA"
set -- --plain --seed "$(tr -d ' \r\n' < "$case_dir/seed")" --file "$work/PONIRUN.DTA"
if [ -f "$case_dir/args" ]; then
  while IFS= read -r arg || [ -n "$arg" ]; do
    [ -n "$arg" ] && set -- "$@" "$arg"
  done < "$case_dir/args"
fi
expected="$case_dir/expected.txt"
if [ -f "$case_dir/one_pipe" ]; then
  # stderr where stdout goes; the expectation names the file as @FILE@
  (cd "$work" && "$program" "$@" < "$case_dir/input.txt" > "$work/stdout" 2>&1)
  status=$?
  file="$work/PONIRUN.DTA"
  sed "s|@FILE@|${file//|/\\|}|g" "$case_dir/expected.txt" > "$work/expected.txt"
  expected="$work/expected.txt"
else
  (cd "$work" && "$program" "$@" < "$case_dir/input.txt" > "$work/stdout" 2> "$work/stderr")
  status=$?
fi
want_status=$(cat "$case_dir/status" 2>/dev/null || echo 0)
failed=0

echo "== stdout (expected.txt vs actual)"
diff -u "$expected" "$work/stdout" && echo "same" || failed=1
echo "== exit status: $status (expected $want_status)"
[ "$status" -eq "$want_status" ] || failed=1
if [ -f "$case_dir/expected.dta" ]; then
  echo "== knowledge file (expected.dta vs actual)"
  if cmp -s "$case_dir/expected.dta" "$work/PONIRUN.DTA"; then
    echo "same"
  else
    failed=1
    diff -u <(xxd "$case_dir/expected.dta") <(xxd "$work/PONIRUN.DTA") 2>/dev/null ||
      cmp "$case_dir/expected.dta" "$work/PONIRUN.DTA"
  fi
fi
if [ -f "$case_dir/expected_head.dta" ]; then
  size=$(stat -c %s "$case_dir/expected_head.dta")
  echo "== first $size bytes of the knowledge file"
  cmp -n "$size" "$case_dir/expected_head.dta" "$work/PONIRUN.DTA" && echo "same" || failed=1
fi
if [ -f "$case_dir/expected_tail.dta" ]; then
  size=$(stat -c %s "$case_dir/expected_tail.dta")
  echo "== last $size bytes of the knowledge file"
  tail -c "$size" "$work/PONIRUN.DTA" | cmp - "$case_dir/expected_tail.dta" && echo "same" ||
    failed=1
fi
if [ -f "$case_dir/stderr_contains" ]; then
  echo "== stderr_contains"
  while IFS= read -r want || [ -n "$want" ]; do
    [ -n "$want" ] || continue
    want=${want//@FILE@/$work/PONIRUN.DTA}
    grep -qF -- "$want" "$work/stderr" && echo "found: $want" || { echo "missing: $want"; failed=1; }
  done < "$case_dir/stderr_contains"
fi
if [ -s "$work/stderr" ]; then
  echo "== stderr"
  cat "$work/stderr"
fi
echo "== files of the run: $work"
exit "$failed"
