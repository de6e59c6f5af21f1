#!/usr/bin/env bash
# The Debian package of a build folder: made with cpack, its control fields, its files, the
# program unpacked under a temporary root talking in plain mode from another folder exactly as
# the built program does, its PNG writer's and its window's modules found inside that root, and
# lintian without errors.
#   package_test.sh BUILD_DIR VERSION PROGRAM   (PROGRAM: the program as built)
set -euo pipefail
build=$1
version=$2
built=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/ponirun-package-XXXXXX")
window=""
cleanup() {
  [ -z "$window" ] || kill "$window" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/out/ponirun_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work/out")" >&2
  exit 1
fi

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
for expected in "Package=ponirun" "Version=$version" "Architecture=$arch" "Section=misc" \
  "Priority=optional"; do
  name=${expected%%=*}
  [ "$(field "$name")" = "${expected#*=}" ] || fail "$name is '$(field "$name")', not '${expected#*=}'"
done
depends=$(field Depends)
recommends=$(field Recommends)
# What the program and its modules link, each with the version it needs, and the font.
for package in libc6 libstdc++6 libncursesw6 libpng16-16; do
  pattern=${package//+/\\+}
  grep -Eq "(^|, )$pattern \(>= [^)]+\)(,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -Eq "(^|, )unifont(,|$)" <<<"$depends" || fail "Depends lacks unifont: $depends"
# Graphviz for --map (its shlibs name no version).
grep -Eq "(^|, )libgvc6( \(|,|$)" <<<"$depends" || fail "Depends lacks libgvc6: $depends"
# The window's SDL2 is recommended, never required.
grep -q sdl <<<"$depends" && fail "Depends names SDL2: $depends"
grep -Eq "^libsdl2-[0-9.]+-0 \(>= [^)]+\)$" <<<"$recommends" || fail "Recommends is '$recommends'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | head -1)" = "Japanese chatterbot that learns what you teach it" ] ||
  fail "the synopsis is '$(field Description | head -1)'"

# The files, where the installed program and man, bash and dpkg look for them.
dpkg-deb -x "$deb" "$work/root"
root="$work/root"
for file in usr/bin/ponirun usr/lib/ponirun/libponirun_window.so usr/lib/ponirun/libponirun_map_layout.so \
  usr/lib/ponirun/libponirun_terminal.so usr/lib/ponirun/libponirun_png.so \
  usr/share/man/man1/ponirun.1.gz \
  usr/share/bash-completion/completions/ponirun usr/share/doc/ponirun/README.md \
  usr/share/doc/ponirun/copyright usr/share/doc/ponirun/changelog.gz; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ "$(gzip -dc "$root/usr/share/doc/ponirun/changelog.gz" | head -1 | cut -d' ' -f1,2)" = \
  "ponirun ($version)" ] || fail "the changelog does not start with version $version"
[ "$("$root/usr/bin/ponirun" --version)" = "ponirun $version" ] || fail "--version of the package"

# A short dialogue from a folder of its own, as a user with no knowledge yet: the knowledge
# file is made in the user's data folder, private to the user, and nothing in the folder.
mkdir "$work/unpacked" "$work/built"
dialogue=$'はなこ\nぽにるん　すき　にんじん　ですか？\nうさぎ　すき　りんご\nうん\nばいばい\n'
(cd "$work/unpacked" && printf %s "$dialogue" |
  XDG_DATA_HOME="$work/unpacked-data" "$root/usr/bin/ponirun" --seed 3 >../unpacked.out 2>../unpacked.err) ||
  fail "the unpacked program ended with status $?: $(cat "$work/unpacked.err")"
(cd "$work/built" && printf %s "$dialogue" |
  XDG_DATA_HOME="$work/built-data" "$built" --seed 3 >../built.out 2>../built.err) ||
  fail "the built program"
cmp -s "$work/unpacked.out" "$work/built.out" ||
  fail "the unpacked program said otherwise: $(diff "$work/built.out" "$work/unpacked.out")"
[ -s "$work/unpacked.err" ] && fail "the unpacked program wrote to stderr: $(cat "$work/unpacked.err")"
grep -q '^      ＞ばいばい$' "$work/unpacked.out" || fail "the dialogue did not reach the farewell"
[ -z "$(ls -A "$work/unpacked")" ] || fail "the run wrote into its working folder: $(ls "$work/unpacked")"
knowledge="$work/unpacked-data/ponirun/PONIRUN.DTA"
[ "$(stat -c %a "$(dirname "$knowledge")")" = 700 ] || fail "the data folder is not private"
cmp -s "$knowledge" "$work/built-data/ponirun/PONIRUN.DTA" ||
  fail "the unpacked program's knowledge file differs"
printf 'うさぎ　すき　りんご\r\n' | iconv -f UTF-8 -t CP932 >"$work/learned"
tail -c "$(stat -c %s "$work/learned")" "$knowledge" | cmp -s - "$work/learned" ||
  fail "the learned sentence is not the last line of $knowledge"

# The PNG writer's module that the unpacked program loads for a screenshot is its own.
module="$root/usr/lib/ponirun/libponirun_png.so"
printf 'ばいばい\n' | LD_DEBUG=files XDG_DATA_HOME="$work/unpacked-data" "$root/usr/bin/ponirun" \
  --plain --screenshot "$work/shot.png" >/dev/null 2>"$work/shot.err" ||
  fail "the unpacked program's screenshot run ended with status $?"
grep -qF "file=$module " "$work/shot.err" || fail "the unpacked program did not load $module"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "the unpacked program's screenshot is no PNG file"

# The window module the unpacked program maps is its own, not the build folder's.
module="$root/usr/lib/ponirun/libponirun_window.so"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/ponirun" --window \
  --file "$work/window.dta" </dev/null >"$work/window.out" 2>"$work/window.err" &
window=$!
mapped=""
# Up to two minutes: a sanitized build on a busy machine is slow.
for _ in $(seq 2400); do
  if grep -qF "$module" "/proc/$window/maps" 2>/dev/null; then
    mapped=yes
    break
  fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.05
done
[ -n "$mapped" ] || fail "the unpacked program did not load $module: $(cat "$work/window.err")"
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
window=""

# lintian: its notes are shown, its errors fail.
if command -v lintian >/dev/null; then
  lintian --info "$deb" >"$work/lintian.out" 2>&1 || fail "lintian ended with status $?"
  cat "$work/lintian.out"
  grep -q '^E:' "$work/lintian.out" && fail "lintian reports errors"
else
  fail "lintian is not installed (scripts/install-deps.sh run test)"
fi

if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "the package $(basename "$deb") builds, unpacks and talks"
