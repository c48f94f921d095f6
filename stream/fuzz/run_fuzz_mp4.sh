#!/bin/sh
# Runs the MP4 reader's fuzz target for a bounded time on seeds that ffmpeg
# makes here and now: moov at the end and at the start, fragmented files
# (with and without empty moov, default-base-is-moof, implicit bases),
# H.265, MP3 and a camera-style text track.
# usage: run_fuzz_mp4.sh FUZZER WORKDIR SECONDS
set -eu
fuzzer=$1
work=$2
seconds=$3
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
v="-f lavfi -i testsrc2=size=64x48:rate=10"
a="-f lavfi -i sine=frequency=1000:sample_rate=16000"
mk() {
    name=$1
    shift
    ffmpeg -hide_banner -nostdin -loglevel error -y "$@" -t 1 "$work/seeds/$name.mp4"
}
x264="-c:v libx264 -g 4 -pix_fmt yuv420p"
mk moov_end $v $a $x264 -c:a aac
mk faststart $v $a $x264 -c:a aac -movflags +faststart
mk frag $v $a $x264 -c:a aac -movflags frag_keyframe
mk frag_empty $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov
mk frag_dbm $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov+default_base_moof
mk frag_omit $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov+omit_tfhd_offset
mk hevc $v -c:v libx265 -x265-params log-level=error:keyint=4 -tag:v hvc1
mk mp3 $v $a $x264 -c:a libmp3lame
printf '1\n00:00:00,000 --> 00:00:00,500\nG 1 2 3\n\n2\n00:00:00,500 --> 00:00:01,000\nG 4 5\n' \
    > "$work/seeds/text.srt"
mk text $v -i "$work/seeds/text.srt" -map 0 -map 1 $x264 -c:s mov_text
rm "$work/seeds/text.srt"
# the camera's text track: handler "tvxt", entry "mp4s"
sed 's/sbtl/tvxt/g; s/tx3g/mp4s/g' "$work/seeds/text.mp4" > "$work/seeds/camera_text.mp4"
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
