#!/bin/sh
# The built viewer driven as a user drives it (the road test's way: its
# Open Folder dialog, a double-click in the list, a key), on a private X
# server with openbox (tests/x11/run-x11.sh), timed from outside by screen
# grabs of the window (bench/road_bench.cpp): from the double-click to each
# channel's first picture, and from the Right key to the picture five
# seconds on.  1920x1080 three-channel recordings made by ffmpeg: one MP4
# and one AVI with three video tracks, and three per-camera files _1/_2/_3.
# In the same run, bench/engine_sync_bench.sh times the engine alone on the
# same layouts (SetFile + Play to the first picture on all three surfaces),
# so the program's figures stand beside the engine's own.
#
# usage: bench/road_bench.sh BUILD_DIR [WORK_DIR] [-n STARTS] [--trace]   (STARTS: 5)
#   WORK_DIR keeps the recordings (default /tmp/hmx_road_bench).
#   --trace prints, for every start, the frame numbers each surface shows
#   over the first 1.5 s after the double-click, and leaves out the engine
#   alone.
set -eu
build=$1
shift
work=/tmp/hmx_road_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
starts=5
if [ $# -gt 1 ] && [ "$1" = -n ]; then starts=$2; shift 2; fi
trace=
if [ $# -gt 0 ] && [ "$1" = --trace ]; then trace=--trace; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/hmx_bench_road
[ -x "$bench" ] || { echo "no $bench: build the hmx_bench_road target first" >&2; exit 1; }
[ -x "$build/bin/hmx_bench_engine" ] || { echo "no $build/bin/hmx_bench_engine: build it first" >&2; exit 1; }
mkdir -p "$work"
summary=$work/road-summary.txt
: >"$summary"

for layout in mp4 avi siblings; do
  echo "######## program, $layout"
  # shellcheck disable=SC2086
  HMX_TEST_TMP=$work "$here/../tests/x11/run-x11.sh" "$bench" --layout "$layout" --starts "$starts" $trace 2>&1 \
    | grep -v -e VDPAU -e 'event_occur' >"$work/road-run.log" || true
  cat "$work/road-run.log"
  sed -n 's/^SUMMARY //p' "$work/road-run.log" >>"$summary"
done

engine=$work/summary.txt
if [ -z "$trace" ]; then
  echo "######## engine alone"
  "$here/engine_sync_bench.sh" "$build" "$work" --hd --starts "$starts" --seconds 30 >"$work/engine-run.log" 2>&1 || true
else
  : >"$engine"
fi

echo
echo "medians in ms of $starts starts, 1920x1080; -1: never seen"
echo "program: double-click to the first picture of the main surface, each floating window and all three;"
echo "         Right key to the picture five seconds on, main surface and all three, and to the main"
echo "         surface moving on from there"
echo "engine:  SetFile + Play to all three pictures and to all three running, a five-second step while"
echo "         playing (bench/engine_sync_bench.sh)"
printf '%-9s %7s %7s %7s %7s %9s %9s %9s | %9s %9s %9s\n' layout main float1 float2 all stepMain stepAll stepMove \
  engFirst engRun engStep
while read -r layout main f1 f2 all stepmain stepall stepmove; do
  eng=$(awk -v l="$layout" '$2 == l { print $4, $5, $8 }' "$engine" 2>/dev/null | head -n 1)
  # shellcheck disable=SC2086
  set -- ${eng:--1 -1 -1}
  printf '%-9s %7s %7s %7s %7s %9s %9s %9s | %9s %9s %9s\n' "$layout" "$main" "$f1" "$f2" "$all" "$stepmain" \
    "$stepall" "$stepmove" "$1" "$2" "$3"
done <"$summary"
