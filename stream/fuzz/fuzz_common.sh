# Shared by the fuzz runners: sourced with FUZZER WORKDIR SECONDS as the
# runner's arguments.
set -eu
fuzzer=$1
work=$2
seconds=$3
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
v="-f lavfi -i testsrc2=size=64x48:rate=10"
a="-f lavfi -i sine=frequency=1000:sample_rate=16000"
x264="-c:v libx264 -g 4 -pix_fmt yuv420p"

# mk FILE FFMPEG-ARGS...: a one-second seed
mk() {
    name=$1
    shift
    ffmpeg -hide_banner -nostdin -loglevel error -y "$@" -t 1 "$work/seeds/$name"
}

# text.mp4 with a mov_text track, and camera_text.mp4: the same with the
# camera's text track (handler "tvxt", entry "mp4s")
mk_text_mp4() {
    printf '1\n00:00:00,000 --> 00:00:00,500\nG 1 2 3\n\n2\n00:00:00,500 --> 00:00:01,000\nG 4 5\n' \
        > "$work/text.srt"
    mk text.mp4 $v -i "$work/text.srt" -map 0 -map 1 $x264 -c:s mov_text
    sed 's/sbtl/tvxt/g; s/tx3g/mp4s/g' "$work/seeds/text.mp4" > "$work/seeds/camera_text.mp4"
}

# run_fuzzer [LIBFUZZER-OPTIONS...]: the bounded run on the seeds
run_fuzzer() {
    cd "$work"
    exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
        "$@" -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
}
