#!/bin/sh
# Runs the reader front's fuzz target for a bounded time on seeds that
# ffmpeg makes here and now, for both containers: AVI with MP3, PCM and no
# audio, MPEG-4 part 2, H.265, three video streams, a text stream (the
# second video stream patched into the camera's "txts" form) and one cut
# inside idx1; MP4 with moov at either end, fragmented, and a camera-style
# text track. A dictionary of the containers' chunk and box names helps
# the mutations find index and header chunks.
# usage: run_fuzz_reader.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/fuzz_common.sh"
mk h264_mp3.avi $v $a $x264 -c:a libmp3lame
mk h264_pcm.avi $v $a $x264 -c:a pcm_s16le
mk xvid.avi $v -c:v mpeg4 -vtag XVID -g 3
mk h265.avi $v -c:v libx265 -x265-params log-level=error:keyint=4 -vtag H265
mk three.avi $v $v $v -map 0 -map 1 -map 2 -c:v mpeg4 -g 3
mk telemetry.avi $v -f lavfi -i color=c=black:size=16x16:rate=2 -map 0 -map 1 \
    -c:v:0 libx264 -g 4 -c:v:1 rawvideo -pix_fmt:v:1 gray
# the camera's text stream: "txts" header, "01tx" chunks
sed 's/vidsY800/txtsY800/; s/01dc/01tx/g' "$work/seeds/telemetry.avi" > "$work/seeds/text.avi"
rm "$work/seeds/telemetry.avi"
size=$(wc -c < "$work/seeds/h264_mp3.avi")
head -c $((size - 100)) "$work/seeds/h264_mp3.avi" > "$work/seeds/cut_idx1.avi"
mk moov_end.mp4 $v $a $x264 -c:a aac
mk faststart.mp4 $v $a $x264 -c:a aac -movflags +faststart
mk frag.mp4 $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov
mk_text_mp4
for w in RIFF LIST "AVI " AVIX hdrl strl movi odml avih strh strf indx idx1 JUNK ADAS \
    vids auds txts 00dc 01wb 01tx ix00 ftyp moov mdat trak stbl stsz stco AIDD; do
    printf '"%s"\n' "$w"
done > "$work/reader.dict"
run_fuzzer -dict="$work/reader.dict"
