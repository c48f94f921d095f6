#!/bin/sh
# The playback engine on a private X server (tests/x11/run-x11.sh): time from
# SetFile + Play to the first picture on all three surfaces, and how far apart
# the three channels play over a 63 s recording, read from screen grabs (one
# X request takes all three surfaces at one instant), from snapshots taken by
# three threads at once, and from libvlc's times.  Layouts: one MP4 and one
# AVI with three video tracks, and three per-camera files.
# usage: bench/engine_sync_bench.sh BUILD_DIR [WORK_DIR] [bench options]
#   (recordings are kept in WORK_DIR, default /tmp/hmx_engine_bench)
set -eu
build=$1
shift
work=/tmp/hmx_engine_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
bench=$build/bin/hmx_bench_engine
[ -x "$bench" ] || { echo "no $bench: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
HMX_TEST_TMP=$work exec "$here/../tests/x11/run-x11.sh" "$bench" "$@"
