#!/bin/sh
# Runs the video headers' fuzz target for a bounded time on configurations
# taken from recordings that ffmpeg makes here and now: the avcC and hvcC
# records of MP4 files, H.264 and H.265 parameter sets in start-code form,
# an MPEG-4 part 2 VOL and an MPEG-2 sequence header. A seed is a capacity
# byte and the configuration.
# usage: run_fuzz_video.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/../../stream/fuzz/fuzz_common.sh"
s="$work/seeds"
mk h264.mp4 $v $x264
mk h265.mp4 $v -c:v libx265 -x265-params log-level=error:keyint=4 -tag:v hvc1
mk h264.h264 $v $x264 -f h264
mk h265.h265 $v -c:v libx265 -x265-params log-level=error:keyint=4 -f hevc
mk mpeg4.m4v $v -c:v mpeg4 -f m4v
mk mpeg2.m2v $v -c:v mpeg2video -f mpeg2video
# box BOX FILE: the payload of the first BOX of an MP4 file
box() {
    python3 - "$1" "$2" <<'PY'
import sys
tag, path = sys.argv[1].encode(), sys.argv[2]
data = open(path, 'rb').read()
at = data.find(tag)
size = int.from_bytes(data[at - 4:at], 'big')
sys.stdout.buffer.write(data[at + 4:at - 4 + size])
PY
}
{ printf '\001'; box avcC "$s/h264.mp4"; } > "$s/avcC"
{ printf '\002'; box hvcC "$s/h265.mp4"; } > "$s/hvcC"
for f in h264.h264 h265.h265 mpeg4.m4v mpeg2.m2v; do
    { printf '\003'; head -c 600 "$s/$f"; } > "$s/$f.head"
done
rm -f "$s/h264.mp4" "$s/h265.mp4" "$s/h264.h264" "$s/h265.h265" "$s/mpeg4.m4v" "$s/mpeg2.m2v"
run_fuzzer -max_len=4097
