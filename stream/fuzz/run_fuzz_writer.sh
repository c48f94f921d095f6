#!/bin/sh
# Runs the writers' fuzz target for a bounded time on seeds that ffmpeg
# makes here and now: H.264 with AAC, MP3, PCM and G.711 (A-law, mu-law),
# H.265, MPEG-4 part 2, a camera-style text track, in both containers. Each
# input is read and written again as MP4 and AVI.
# usage: run_fuzz_writer.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/fuzz_common.sh"
mk h264_aac.mp4 $v $a $x264 -c:a aac
mk h265.mp4 $v -c:v libx265 -x265-params log-level=error:keyint=4 -tag:v hvc1
mk h264_mp3.avi $v $a $x264 -c:a libmp3lame
mk h264_pcm.avi $v $a $x264 -c:a pcm_s16le
g711="-f lavfi -i sine=frequency=1000:sample_rate=8000"
mk h264_alaw.avi $v $g711 $x264 -c:a pcm_alaw -ac 1
mk h264_mulaw.avi $v $g711 $x264 -c:a pcm_mulaw -ac 1
mk h265.avi $v -c:v libx265 -x265-params log-level=error:keyint=4 -vtag H265
mk xvid.avi $v -c:v mpeg4 -vtag XVID -g 3
mk_text_mp4
for w in avcC hvcC esds stsd stts stsz stco mdat moov ftyp strh strf movi idx1; do
    printf '"%s"\n' "$w"
done > "$work/writer.dict"
run_fuzzer -dict="$work/writer.dict"
