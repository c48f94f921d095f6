#!/usr/bin/env bash
# Runs a command on a private X server with a window manager and a private
# home, so that GUI tests can run in parallel without sharing settings, logs,
# sockets or windows. Usage: run-x11.sh COMMAND [ARGS...]
set -u

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hmx-x11.XXXXXX")
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the descriptor.
exec 3<> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 1 100); do
  display=$(head -n 1 "$scratch/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.05
done
if [ -z "${display:-}" ]; then
  echo "run-x11: Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime" "$scratch/tmp"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp"
export QT_QPA_PLATFORM=xcb
unset QT_QUICK_BACKEND
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# Window states (full screen, stay on top) need a window manager.
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

"$@"
