#!/usr/bin/env bash
# What the built viewer costs while it plays three 1080p channels, driven as
# a user drives it: a private X server with openbox (tests/x11/run-x11.sh),
# a fresh HOME, the folder opened through the Open Folder icon and its
# dialog, a double click on the recording.  Once the recording plays, the
# program's CPU time (user + system, from /proc) is read over a window of
# playing, and its peak resident size (VmHWM) at the end.
#
# usage: bench/engine_sync_bench_viewer.sh BUILD_DIR [WORK_DIR] [--seconds N]
#   WORK_DIR keeps the recording (default /tmp/hmx_engine_bench); a
#   three-track 1080p MP4 made by bench/engine_sync_bench.sh there is used,
#   else one is made with ffmpeg.  N: seconds measured (default 20).
set -eu

here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--inner" ]; then
  program=$2 folder=$3 seconds=$4
  home=$(mktemp -d "${TMPDIR:-/tmp}/viewer-usage.XXXXXX")
  mkdir -p "$home/home" "$home/config/dorvu" "$home/data" "$home/cache" "$home/tmp"
  printf '[General]\nagreement=1\ncheckHost1=127.0.0.1\ncheckHost2=127.0.0.1\n' \
    >"$home/config/dorvu/trelvis.conf"
  HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" TMPDIR="$home/tmp" QT_QPA_PLATFORM=xcb \
    "$program" >"$home/out.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT

  # The program's viewable windows named $1 (at least $2 wide): x y w h.
  find_window() {
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | awk -v t="\"$1\"" -v min="$2" '
        /xwininfo: Window id:/ { name = substr($0, index($0, "\"")) }
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } /IsViewable/ { v = 1 }
        END { if (v && name == t && w >= min) print x, y, w, h }'
    done | head -n 1
  }
  window() { find_window "$*" 1000; }
  dialog() { find_window "$*" 0; }
  shot() { [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$1.png" 2>/dev/null || true; }
  wait_for() {  # command, tries of 100 ms
    for _ in $(seq 1 "$2"); do
      out=$($1 || true)
      [ -n "$out" ] && { echo "$out"; return 0; }
      sleep 0.1
    done
    return 1
  }
  read -r wx wy _ _ < <(wait_for "window NEVKO DASHCAM VIEWER" 300) \
    || { echo "the main window did not show" >&2; exit 1; }
  sleep 1.5
  xdotool mousemove $((wx + 1041)) $((wy + 68)) click 1
  read -r dx dy dw dh < <(wait_for "dialog Open Folder" 100) \
    || { echo "the folder dialog did not open" >&2; exit 1; }
  sleep 0.5
  xdotool type --delay 5 "$folder"
  sleep 0.5
  shot dialog
  # The first click closes the completion list, the second chooses.
  for _ in 1 2; do
    [ -n "$(dialog "Open Folder")" ] || break
    xdotool mousemove $((dx + dw - 52)) $((dy + dh - 57)) click 1
    sleep 0.5
  done
  sleep 1
  shot list
  xdotool mousemove $((wx + 1159)) $((wy + 478)) click --repeat 2 --delay 80 1
  playing() { find "$home/data" -name playerStatus.txt -exec grep -l "Play video" {} + 2>/dev/null | grep -q .; }
  for _ in $(seq 1 100); do
    playing && break
    sleep 0.1
  done
  playing || { shot failed; echo "the recording did not start" >&2; exit 1; }
  sleep 3  # past the start and the channels' alignment
  ticks=$(getconf CLK_TCK)
  # utime and stime, fields 14 and 15; the name before them has blanks.
  cpu() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
  c0=$(cpu)
  t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu)
  t1=$(date +%s.%N)
  hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
  import -window root "$home/playing.png" 2>/dev/null && cp "$home/playing.png" "${SHOT:-/dev/null}" 2>/dev/null || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v hwm="$hwm" -v rss="$rss" \
      -v th="$threads" 'BEGIN {
    printf "viewer playing three 1080p channels: CPU %.0f%% of one core over %.1f s, peak RSS %.0f MB (now %.0f MB), %d threads\n",
           100 * (c1 - c0) / hz / (t1 - t0), t1 - t0, hwm / 1024, rss / 1024, th }'
  exit 0
fi

build=$1
shift
work=/tmp/hmx_engine_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
seconds=20
if [ "${1:-}" = --seconds ]; then seconds=$2; fi
program="$build/bin/NEVKO DASHCAM VIEWER"
[ -x "$program" ] || { echo "no $program: build the viewer first" >&2; exit 1; }

folder=$work/viewer-recordings
mkdir -p "$folder"
recording=$folder/20240101_101010_INF_4.mp4
if [ ! -s "$recording" ]; then
  made=$(ls "$work"/engine-fixtures-*/three-*s-hd.mp4 2>/dev/null | head -n 1 || true)
  if [ -n "$made" ]; then
    cp "$made" "$recording"
  else
    args=()
    for c in 1 2 3; do args+=(-f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=60"); done
    ffmpeg -v error -y "${args[@]}" -map 0:v -map 1:v -map 2:v -c:v libx264 -preset veryfast \
      -pix_fmt yuv420p -g 30 "$recording"
  fi
fi
"$here/../tests/x11/run-x11.sh" "$0" --inner "$program" "$folder" "$seconds"
