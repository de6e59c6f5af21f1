#!/bin/bash
# Start a virtual X display with a window manager, a session bus and one input method
# framework with a Japanese engine, ready for Japanese (hiragana) input.
# Usage: source ime_env.sh FRAMEWORK [DISPLAY_NUMBER] [WORKDIR] [ENGINE]
#   FRAMEWORK = ibus | fcitx5; ENGINE = anthy (default; starts in hiragana) | mozc (typed nothing
#   Japanese here: ibus-mozc stayed in direct input, fcitx5-mozc's server exited)
# Leaves IME_PIDS (the processes it started, to stop with ime_env_stop) and the IM environment.
fw=${1:?ibus or fcitx5}; num=${2:-47}; work=${3:-$PWD/ime-work}; engine=${4:-anthy}
# the engines' Python scripts need the system python3 (with gi), not one from a version manager
export PATH=/usr/bin:/bin:$PATH
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 DISPLAY=:$num
IME_PIDS=()
[ -e /tmp/.X$num-lock ] && { echo "display :$num is taken" >&2; return 1; }
Xvfb :$num -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 & IME_PIDS+=($!)
for i in $(seq 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
eval "$(dbus-launch --sh-syntax)"; IME_PIDS+=($DBUS_SESSION_BUS_PID)
openbox >"$work/openbox.log" 2>&1 & IME_PIDS+=($!)
case $fw in
  ibus)
    export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus
    # Debian's anthy starts in Latin (direct) input: start it in hiragana
    gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
    # ibus-daemon ends when its parent does: give it a parent that stays
    bash -c 'ibus-daemon --xim --replace --verbose & echo $! >"$0"; wait' "$work/ibus.pid" >"$work/ibus.log" 2>&1 &
    IME_PIDS+=($!)
    for i in $(seq 600); do [ -s "$work/ibus.pid" ] && break; sleep 0.1; done
    IME_PIDS+=($(cat "$work/ibus.pid"))
    for i in $(seq 600); do ibus engine >/dev/null 2>&1 && break; sleep 0.1; done
    ibus engine "$([ "$engine" = mozc ] && echo mozc-jp || echo anthy)" ;;
  fcitx5)
    export GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx SDL_IM_MODULE=fcitx
    mkdir -p "$HOME/.config/fcitx5"
    printf "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=$engine\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=$engine\nLayout=\n\n[GroupOrder]\n0=Default\n" \
      >"$HOME/.config/fcitx5/profile"
    fcitx5 --disable=wayland,waylandim >"$work/fcitx5.log" 2>&1 & IME_PIDS+=($!)
    # wait for its bus names without asking fcitx5-remote, whose call would start a second
    # fcitx5; SDL looks for the portal's name, which comes later, and a program started before it
    # types without the input method
    for name in org.fcitx.Fcitx5 org.freedesktop.portal.Fcitx; do
      for i in $(seq 600); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
          string:$name 2>/dev/null | grep -q 'boolean true' && break; sleep 0.1
      done
    done ;;
esac
# for later shells: source "$work/env"
{ export -p | grep -E ' (PATH|HOME|XDG_[A-Z_]+|LANG|LC_ALL|DISPLAY|DBUS_SESSION_BUS_ADDRESS|[A-Z]*_IM_MODULE|XMODIFIERS)='
  echo "IME_PIDS=(${IME_PIDS[*]})"; } >"$work/env"
ime_env_stop() { for p in "${IME_PIDS[@]}"; do kill "$p" 2>/dev/null; done; }
shot() { import -window root "$1"; }   # screenshot of the whole display
