#!/usr/bin/env bash
# Makes docs/terminal.png: the terminal front end in tmux (80×25, TERM=xterm-256color) with the
# dialogue of docs/dialogue.png, captured with its colours and drawn by
# docs/tools/terminal_capture_png.py.
# Usage: docs/make_terminal_image.sh [BUILD_DIR]   (default build/release, configured if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ -f "$build/build.ninja" ] || cmake --preset release -S "$root" >/dev/null
cmake --build "$build" --target ponirun
build=$(cd "$build" && pwd)
work=$(mktemp -d)
socket="ponirun-picture-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

cp "$root/tests/window/knowledge.dta" "$work/knowledge.dta"
tmux -u -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "cd '$work' && TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 '$build/ponirun' --seed 3 --file knowledge.dta; sleep 60"

# Waits until the screen differs from "$1" with the cursor behind a prompt (column 9).
wait_for_prompt() {
  for _ in $(seq 200); do
    if [ "$(tmux -u -L "$socket" display-message -p '#{cursor_x}')" = 8 ] &&
      [ "$(tmux -u -L "$socket" capture-pane -p)" != "$1" ]; then
      return
    fi
    sleep 0.05
  done
  echo "no prompt" >&2
  exit 1
}

wait_for_prompt ""
for line in 'ぽにるん　すき　タピオカ　なのです？' 'おぼえて　タピオカ　は　あまい　のです' \
  'ぽにるん　すき　なに　ですか？' 'タピオカ　は　あまい　ですか？'; do
  before=$(tmux -u -L "$socket" capture-pane -p)
  tmux -u -L "$socket" send-keys -l "$line"
  tmux -u -L "$socket" send-keys Enter
  wait_for_prompt "$before"
done
sleep 0.3
tmux -u -L "$socket" capture-pane -p -e -N >"$work/capture.txt"
python3 "$root/docs/tools/terminal_capture_png.py" "$work/capture.txt" "$root/docs/terminal.png"
echo "wrote docs/terminal.png"
