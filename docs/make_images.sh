#!/usr/bin/env bash
# Makes the README's pictures with the program's own renderer:
#   docs/title.png     the screen as the title screen leaves it (docs/tools/title_picture.cpp)
#   docs/dialogue.png  a short dialogue, kept by --screenshot right before the farewell clears
# Usage: docs/make_images.sh [BUILD_DIR]   (default build/release, configured if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ -f "$build/build.ninja" ] || cmake --preset release -S "$root" >/dev/null
cmake --build "$build" --target ponirun ponirun_title ponirun_picture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title picture needs the floors of the title screen and of the picture, no others.
includes=() libraries=()
for floor in title picture console text; do
  includes+=("-I$build/layers/$floor")
  libraries+=("$build/src/$floor/libponirun_$floor.a")
done
# shellcheck disable=SC2046  # pkg-config gives one flag per word
c++ -std=c++20 -O1 "${includes[@]}" "$root/docs/tools/title_picture.cpp" "${libraries[@]}" \
  $(pkg-config --libs libpng) -o "$work/title_picture"
"$work/title_picture" "$root/docs/title.png"

cp "$root/tests/window/knowledge.dta" "$work/knowledge.dta"
"$build/ponirun" --plain --seed 3 --file "$work/knowledge.dta" \
  --screenshot "$root/docs/dialogue.png" >/dev/null <<'LINES'
ぽにるん　すき　タピオカ　なのです？
おぼえて　タピオカ　は　あまい　のです
ぽにるん　すき　なに　ですか？
タピオカ　は　あまい　ですか？
ばいばい
LINES
echo "wrote docs/title.png and docs/dialogue.png"
