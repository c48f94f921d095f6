#!/bin/sh
# The AVI reader next to ffmpeg in the same run.
#   1. 60 s of 1080p H.264 (30 fps) with AAC: every frame of every stream
#      through the reader front, against "ffmpeg -i F -map 0 -c copy -f null -";
#      frames per second, MB/s and the ratio (goal: at least 1.5).
#   2. One hour of small video and MP3 (about 158000 index entries): open
#      and describe time and memory, with ffprobe's for reference.
#   3. The 1080p file cut inside idx1: every frame found by the chunk scan.
# usage: bench/avi_bench.sh BUILD_DIR [WORK_DIR] (files are kept in WORK_DIR)
set -eu
bench=$1/bin/hmx_bench_avi
work=${2:-/tmp/hmx_avi_bench}
[ -x "$bench" ] || { echo "no $bench: build the bench target first" >&2; exit 1; }
mkdir -p "$work"
ff="ffmpeg -hide_banner -nostdin -loglevel error -y"
big=$work/1080p.avi
long=$work/long_index.avi
cut=$work/1080p_cut_idx1.avi
[ -s "$big" ] || $ff -f lavfi -i testsrc2=size=1920x1080:rate=30 -f lavfi -i sine=sample_rate=48000 \
    -t 60 -c:v libx264 -preset ultrafast -g 30 -pix_fmt yuv420p -c:a aac "$big"
[ -s "$long" ] || $ff -f lavfi -i color=c=gray:size=32x32:rate=30 -f lavfi -i sine=sample_rate=8000 \
    -t 3600 -c:v mpeg4 -g 30 -c:a libmp3lame -b:a 8k "$long"
size=$(wc -c < "$big")
# idx1 is the last chunk of an ffmpeg AVI: 100 bytes before the end is inside it
[ -s "$cut" ] || head -c $((size - 100)) "$big" > "$cut"

# best of three whole runs, in seconds
best() {
    b=""
    for i in 1 2 3; do
        s=$(date +%s.%N)
        "$@" > /dev/null
        e=$(date +%s.%N)
        b=$(echo "$s $e ${b:-1e9}" | awk '{ t = $2 - $1; print (t < $3 ? t : $3) }')
    done
    echo "$b"
}
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

echo "== 60 s 1080p H.264 + AAC AVI ($size bytes)"
ours=$("$bench" read "$big" 1)
frames=$(field "$ours" frames)
bytes=$(field "$ours" bytes)
# both as whole processes, from start to exit
os=$(best "$bench" read "$big" 1)
fs=$(best $ff -i "$big" -map 0 -c copy -f null -)
echo "$frames $bytes $os $fs" | awk '{
    printf "hmx reader: %d frames, %.3f s, %.0f frames/s, %.1f MB/s\n", $1, $3, $1 / $3, $2 / $3 / 1e6
    printf "ffmpeg -c copy -f null: %.3f s, %.0f frames/s, %.1f MB/s\n", $4, $1 / $4, $2 / $4 / 1e6
    printf "ratio (ffmpeg time / ours): %.2f (goal 1.5)\n", $4 / $3 }'
echo "in process, best of 3: $("$bench" read "$big" 3)"

echo "== long index: $(wc -c < "$long") bytes"
"$bench" open "$long" 3
if [ -x /usr/bin/time ]; then
    /usr/bin/time -o "$work/time.txt" -f "ffprobe -show_format: %e s, peak %M KB" \
        ffprobe -v error -show_format "$long" > /dev/null
    cat "$work/time.txt"
fi

echo "== cut inside idx1 (chunk scan)"
"$bench" read "$cut" 3
