#!/bin/sh
# The recording list on a private X server (tests/x11/run-x11.sh): a folder
# of 10,000 empty files with camera names until the list shows them sorted,
# and 300 camera recordings made by ffmpeg until every play time is in, with
# the GUI thread's longest stall meanwhile.  Peers in the same run: sort(1)
# over the 10,000 names, and ffprobe reading the 300 durations one by one.
# usage: bench/recording_list_bench.sh BUILD_DIR [WORK_DIR] [bench options]
#   (recordings are kept in WORK_DIR, default /tmp/hmx_list_bench)
set -eu
build=$1
shift
work=/tmp/hmx_list_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
bench=$build/bin/hmx_bench_list
[ -x "$bench" ] || { echo "no $bench: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
HMX_TEST_TMP=$work "$here/../tests/x11/run-x11.sh" "$bench" "$work" "$@"

now() { date +%s.%N; }
elapsed() { echo "$1 $2" | awk '{ printf "%.1f", ($2 - $1) * 1000 }'; }
start=$(now)
ls -f "$work/names" | sort >/dev/null
echo "peer: ls | sort over the names          $(elapsed "$start" "$(now)") ms"
start=$(now)
for f in "$work"/recordings/*; do
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$f" >/dev/null
done
echo "peer: ffprobe, one duration at a time   $(elapsed "$start" "$(now)") ms"
