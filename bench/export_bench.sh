#!/bin/sh
# The export against cp: a stream-copy export of a 60 s 1080p channel beside
# cp of the same file (medians of alternating runs; the ratio is the figure,
# goal under 2), and a per-camera re-encode in frames per second.
# usage: bench/export_bench.sh BUILD_DIR [WORK_DIR] [bench options]
#   (the recording is kept in WORK_DIR, default /tmp/hmx_export_bench)
set -eu
build=$1
shift
work=/tmp/hmx_export_bench
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then work=$1; shift; fi
bench=$build/bin/hmx_bench_export
[ -x "$bench" ] || { echo "no $bench: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
HMX_TEST_TMP=$work TMPDIR=$work exec "$bench" "$@"
