#!/bin/sh
# The playback engine on a private X server (tests/x11/run-x11.sh): from
# SetFile + Play to the first picture on all three surfaces and to all three
# running (median of --starts opens), jumps and five-second steps while
# playing and while paused until all three show the new place, how far
# apart the channels play (screen grabs: one X request takes all three
# surfaces at one instant; snapshots; libvlc's times), and CPU and peak RSS
# while three channels play.  Layouts: one MP4 and one AVI with three video
# tracks, and three per-camera files, at 640x360 and 1920x1080.
#
# usage: bench/engine_sync_bench.sh BUILD_DIR [WORK_DIR] [--baseline REF] [bench options]
#   WORK_DIR keeps the recordings (default /tmp/hmx_engine_bench).
#   --baseline REF builds the engine of git revision REF with this bench's
#   own sources into WORK_DIR/baseline-build and runs both, one after the
#   other for every layout, so BEFORE and AFTER share one machine state.
#   Other options go to hmx_bench_engine (--layout, --seconds, --starts,
#   --hd, --timeline); without --hd both sizes are measured.
set -eu
build=$1
shift
work=/tmp/hmx_engine_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
baseline=
if [ $# -gt 1 ] && [ "$1" = --baseline ]; then baseline=$2; shift 2; fi
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/hmx_bench_engine
[ -x "$bench" ] || { echo "no $bench: build the bench target first" >&2; exit 1; }
mkdir -p "$work"

before=
if [ -n "$baseline" ]; then
  src=$work/baseline-src
  rm -rf "$src"
  mkdir -p "$src"
  git -C "$here/.." archive "$baseline" | tar -x -C "$src"
  cp "$here"/engine_sync_bench.cpp "$src/bench/"
  cmake -S "$src" -B "$work/baseline-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  ninja -C "$work/baseline-build" -j4 hmx_bench_engine >/dev/null
  before=$work/baseline-build/bin/hmx_bench_engine
fi

case " $* " in
  *" --hd "*) sizes=hd ;;
  *) sizes="sd hd" ;;
esac
summary=$work/summary.txt
: >"$summary"
run() {  # label binary size [options]
  label=$1 binary=$2 size=$3
  shift 3
  [ "$size" = hd ] && set -- "$@" --hd
  echo "######## $label $size"
  HMX_TEST_TMP=$work "$here/../tests/x11/run-x11.sh" "$binary" "$@" 2>&1 \
    | grep -v -e VDPAU -e '^Stop$' -e '^VLCComponent::Play$' -e 'event_occur' >"$work/run.log" || true
  cat "$work/run.log"
  sed -n "s/^SUMMARY /$label /p" "$work/run.log" >>"$summary"
}
layouts=$(echo " $* " | grep -o -e '--layout [a-z0-9]*' | sed 's/--layout //' || true)
[ -n "$layouts" ] || layouts="mp4 avi siblings"
rest=$(echo " $* " | sed -e 's/--layout [a-z0-9]*//g' -e 's/ --hd / /g')
for size in $sizes; do
  for layout in $layouts; do
    # shellcheck disable=SC2086
    [ -n "$before" ] && run BEFORE "$before" "$size" --layout "$layout" $rest
    # shellcheck disable=SC2086
    run AFTER "$bench" "$size" --layout "$layout" $rest
  done
done

echo
echo "medians in ms; sync: the share of grabs with channels 2 and 3 on channel 1's frame (worst of the two), grabs 2 or more frames apart"
printf '%-7s %-9s %-6s %7s %7s %7s %7s %7s %7s %7s %6s %5s %5s %5s\n' build layout size first running playNow seekPl stepPl seekPa stepPa sync% 2apart cpu% rssMB
while read -r label layout size first running playnow seekpl steppl seekpa steppa equal apart cpu rss; do
  printf '%-7s %-9s %-6s %7s %7s %7s %7s %7s %7s %7s %6s %5s %5s %5s\n' "$label" "$layout" "$size" \
    "$first" "$running" "$playnow" "$seekpl" "$steppl" "$seekpa" "$steppa" "$equal" "$apart" "$cpu" "$rss"
done <"$summary"
