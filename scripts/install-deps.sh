#!/usr/bin/env bash
# Installs the Debian packages of the lists named (scripts/packages/LIST.txt: run, test, web), only
# those that are missing: scripts/install-deps.sh run test
set -euo pipefail
lists="$(dirname "$0")/packages"
packages=()
for list in "$@"; do
  [ -f "$lists/$list.txt" ] || { echo "install-deps.sh: no package list '$list'" >&2; exit 2; }
  # One package a line; '#' starts a comment.
  while read -r p; do
    [ -n "$p" ] && packages+=("$p")
  done < <(sed 's/#.*//' "$lists/$list.txt")
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
