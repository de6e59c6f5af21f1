#!/usr/bin/env bash
# The README's commands for the Debian package, run as written on a fresh clone of the
# repository in the order the README's "Installing" shows them: the release build, then cpack
# in its build folder. What needs root (sudo, apt) is left out. The .deb must be made, with the
# compressed manual pages in it.
#   clean_clone_test.sh SOURCE_DIR VERSION
# Exit status 77 (skipped) when SOURCE_DIR is not a git checkout.
set -euo pipefail
source=$1
version=$2
if ! commit=$(git -C "$source" rev-parse --verify HEAD 2>/dev/null); then
  echo "SKIP: $source is not a git checkout, so there is nothing to clone"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/ponirun-clone-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The README's command lines, each cut before its first step that needs root and its comment.
commands=()
while IFS= read -r line; do
  line=${line%%#*}
  line=${line%%&& sudo *}
  line=${line%"${line##*[! ]}"}
  line=${line#"${line%%[! ]*}"}
  [ -z "$line" ] || [[ $line == sudo* ]] || commands+=("$line")
done < <(awk '/^## Installing/ { inside = 1; next } /^## / { inside = 0 } inside && /^    /' \
  "$source/README.md")
printf '%s\n' "${commands[@]}" | grep -q 'cpack -G DEB' ||
  { echo "FAIL: the README's Installing shows no cpack -G DEB" >&2; exit 1; }

git clone --quiet --no-hardlinks "$source" "$work/ponirun"
git -C "$work/ponirun" -c advice.detachedHead=false checkout --quiet "$commit"
# The build shares the machine with the other tests' builds.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) > 8 ? 8 : $(nproc)))}
for command in "${commands[@]}"; do
  echo "\$ $command"
  if ! (cd "$work/ponirun" && bash -c "$command") >"$work/log" 2>&1; then
    tail -n 40 "$work/log" >&2
    echo "FAIL: the README's command failed on a fresh clone: $command" >&2
    exit 1
  fi
done

deb="$work/ponirun/build/release/ponirun_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb") in build/release: $(ls "$work/ponirun/build/release")" >&2
  exit 1
fi
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/ponirun usr/share/man/man1/ponirun.1.gz usr/share/man/ja/man1/ponirun.1.gz; do
  grep -q " \./$file\$" <<<"$contents" || { echo "FAIL: the package lacks $file" >&2; exit 1; }
done
echo "the README's commands made $(basename "$deb") on a fresh clone"
