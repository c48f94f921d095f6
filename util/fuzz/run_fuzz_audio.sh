#!/bin/sh
# Runs the audio headers' fuzz target for a bounded time on MP3 that ffmpeg
# makes here and now (MPEG-1, MPEG-2 and MPEG-2.5 rates, mono and stereo,
# constant and variable bit rate), one seed with junk before the first
# frame, and two AAC configurations.
# usage: run_fuzz_audio.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/../../stream/fuzz/fuzz_common.sh"
s="$work/seeds"
sine="-f lavfi -i sine=frequency=440"
mk mono44.mp3 $sine:sample_rate=44100 -ac 1 -c:a libmp3lame -b:a 64k
mk stereo22.mp3 $sine:sample_rate=22050 -ac 2 -c:a libmp3lame -b:a 32k
mk vbr8.mp3 $sine:sample_rate=8000 -ac 1 -c:a libmp3lame -q:a 4
mk stereo48.mp3 $sine:sample_rate=48000 -ac 2 -c:a libmp3lame -b:a 320k
# the writer of ID3 tags and Xing frames is ffmpeg's: strip to the frames
for f in "$s"/*.mp3; do
    head -c 4096 "$f" > "$f.cut" && mv "$f.cut" "$f"
done
{ printf 'junk before the frames\377\373'; head -c 2000 "$s/mono44.mp3"; } > "$s/junk_first.mp3"
printf '\022\020' > "$s/aac_lc_44k_stereo"
printf '\025\210' > "$s/aac_lc_8k_mono"
run_fuzzer -max_len=8192
