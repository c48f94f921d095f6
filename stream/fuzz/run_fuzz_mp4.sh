#!/bin/sh
# Runs the MP4 reader's fuzz target for a bounded time on seeds that ffmpeg
# makes here and now: moov at the end and at the start, fragmented files
# (with and without empty moov, default-base-is-moof, implicit bases),
# H.265, MP3 and a camera-style text track.
# usage: run_fuzz_mp4.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/fuzz_common.sh"
mk moov_end.mp4 $v $a $x264 -c:a aac
mk faststart.mp4 $v $a $x264 -c:a aac -movflags +faststart
mk frag.mp4 $v $a $x264 -c:a aac -movflags frag_keyframe
mk frag_empty.mp4 $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov
mk frag_dbm.mp4 $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov+default_base_moof
mk frag_omit.mp4 $v $a $x264 -c:a aac -movflags frag_keyframe+empty_moov+omit_tfhd_offset
mk hevc.mp4 $v -c:v libx265 -x265-params log-level=error:keyint=4 -tag:v hvc1
mk mp3.mp4 $v $a $x264 -c:a libmp3lame
mk_text_mp4
run_fuzzer
