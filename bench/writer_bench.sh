#!/bin/sh
# The MP4 and AVI writers against ffmpeg's muxers and cp, whole runs timed
# side by side on the same 60 s 1080p H.264 file (frames taken from it by
# our reader), in the same run:
#   ours:   hmx_bench_writer copy IN OUT mp4|avi   (read every frame, write it)
#   ffmpeg: ffmpeg -v error -i IN -map 0 -c copy -f mp4|avi OUT
#   cp:     cp IN OUT   (the limit: the same bytes, no container work)
# MB/s is the input's size over the median wall time; "writer MB/s" counts
# only the time spent inside the writer's calls.
# usage: bench/writer_bench.sh BUILD_DIR [WORK_DIR] [RUNS]
set -eu
build=$1
work=${2:-/tmp/hmx_writer_bench}
runs=${3:-5}
tool=$build/bin/hmx_bench_writer
[ -x "$tool" ] || tool=$build/bench/hmx_bench_writer
[ -x "$tool" ] || { echo "no hmx_bench_writer in $build: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
ff() { ffmpeg -hide_banner -nostdin -loglevel error -y "$@"; }

in=$work/v1080.mp4
if [ ! -s "$in" ]; then
    echo "making 60 s 1080p H.264 (takes a while)"
    ff -f lavfi -i testsrc2=size=1920x1080:rate=30 -t 60 -c:v libx264 -preset veryfast \
        -threads 6 -bf 0 -pix_fmt yuv420p -g 60 "$in"
fi
cat "$in" > /dev/null # into the page cache
mb=$(stat -c %s "$in" | awk '{ printf "%.1f", $1 / 1048576 }')

. "$(dirname "$0")/median_time.sh"

echo "input: $in, $mb MB"
cp_s=$(median_time cp "$in" "$work/copy.bin")
printf '%-6s %9s %9s %9s %11s %11s %7s\n' format "ours s" "ffmpeg s" "cp s" "ours MB/s" "writer MB/s" "vs ff"
for fmt in mp4 avi; do
    out=$work/ours.$fmt
    ours=$(median_time "$tool" copy "$in" "$out" "$fmt")
    writer=$("$tool" copy "$in" "$out" "$fmt" | sed 's/.*write_s=//')
    ffprobe -v error "$out" || { echo "ffprobe complains about $out" >&2; exit 1; }
    peer=$(median_time ff -i "$in" -map 0 -c copy -f "$fmt" "$work/ffmpeg.$fmt")
    echo "$fmt $ours $peer $cp_s $mb $writer" | awk '{ printf "%-6s %9.3f %9.3f %9.3f %11.0f %11.0f %6.1fx\n",
        $1, $2, $3, $4, $5 / $2, $5 / $6, $3 / $2 }'
done
rm -f "$work/copy.bin"
