#!/bin/sh
# The MP4 reader against ffmpeg's own demuxer, whole runs timed side by side
# on the same files from the page cache:
#   ours:   hmx_bench_mp4 read F   (open, describe, every frame of every stream)
#   ffmpeg: ffmpeg -v error -i F -map 0 -c copy -f null -
# on a 60 s 1080p H.264 file, the same with AAC, and a 1-hour file (for open
# plus describe, which must not grow with the length, and seeks).
# usage: bench/mp4_bench.sh BUILD_DIR [WORK_DIR] [RUNS]
set -eu
build=$1
work=${2:-/tmp/hmx_mp4_bench}
runs=${3:-7}
tool=$build/bin/hmx_bench_mp4
[ -x "$tool" ] || { echo "no $tool: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
ff() { ffmpeg -hide_banner -nostdin -loglevel error -y "$@"; }

if [ ! -s "$work/v1080.mp4" ]; then
    echo "making 60 s 1080p H.264 (takes a while)"
    ff -f lavfi -i testsrc2=size=1920x1080:rate=30 -t 60 -c:v libx264 -preset veryfast \
        -pix_fmt yuv420p -g 60 "$work/v1080.mp4"
fi
if [ ! -s "$work/v1080_aac.mp4" ]; then
    ff -i "$work/v1080.mp4" -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 60 \
        -map 0:v -map 1:a -c:v copy -c:a aac -ac 2 "$work/v1080_aac.mp4"
fi
if [ ! -s "$work/hour.mp4" ]; then
    echo "making a 1-hour file (a 60 s clip looped, stream copy)"
    ff -f lavfi -i testsrc2=size=320x240:rate=30 -f lavfi -i sine=sample_rate=48000 -t 60 \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 -c:a aac "$work/minute.mp4"
    ff -stream_loop 59 -i "$work/minute.mp4" -map 0 -c copy "$work/hour.mp4"
fi

. "$(dirname "$0")/median_time.sh"

printf '%-16s %8s %10s %9s %9s %10s %9s %7s\n' file frames MB "ours s" "ffmpeg s" "ours fps" "ours MB/s" ratio
for f in v1080 v1080_aac; do
    file=$work/$f.mp4
    cat "$file" > /dev/null # into the page cache
    frames=$("$tool" read "$file" | awk '{ print $2 }')
    mb=$(stat -c %s "$file" | awk '{ printf "%.1f", $1 / 1048576 }')
    ours=$(median_time "$tool" read "$file")
    peer=$(median_time ffmpeg -hide_banner -nostdin -v error -i "$file" -map 0 -c copy -f null -)
    echo "$f $frames $mb $ours $peer" | awk '{ printf "%-16s %8d %10.1f %9.3f %9.3f %10.0f %9.0f %6.1fx\n",
        $1, $2, $3, $4, $5, $2 / $4, $3 / $4, $5 / $4 }'
done

# what of ffmpeg's time is its own start-up, for judging the ratio
startup=$(median_time ffmpeg -hide_banner -nostdin -v error -f lavfi -i color=size=16x16 \
    -frames:v 1 -f null -)
echo "ffmpeg start-up alone (one 16x16 frame): $startup s"

echo
for f in v1080_aac hour; do
    file=$work/$f.mp4
    cat "$file" > /dev/null
    echo "$f.mp4: open + describe $("$tool" describe "$file") ms (best of 20)"
    "$tool" seek "$file" | sed 's/^/  seek /'
done
