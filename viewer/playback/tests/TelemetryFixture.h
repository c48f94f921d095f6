#pragma once

// Camera-like recordings with a telemetry text track, made at test time:
// ffmpeg writes the pictures and a carrier track of fixed-size samples,
// and the samples' bytes are then overwritten in place with telemetry
// records, the track patched to what the cameras write (MP4: handler
// "tvxt" and entry "mp4s"; AVI: a "txts" stream with "NNtx" chunks).
// ffmpeg closes an MP4 text track with an empty 2-byte sample that ffprobe
// does not list: readers of the MP4 files see one frame more.

#include "MediaTools.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace telemetry {

using Bytes = std::vector<std::uint8_t>;

// The values of one record, as the camera writes them at bytes 40 to 67.
struct Sample
{
    float gx = 0, gy = 0, gz = 0;
    std::uint32_t flags = 0;
    float speed = 0;
    float lat = 0;  // NMEA ddmm.mmmm
    float lng = 0;  // NMEA dddmm.mmmm
};

// The known route: a drive north-east from 37 33.1234 N 126 59.5678 E,
// G values that ramp, and hemisphere codes that walk through 0 to 3 (with
// junk in the flag bits the viewer does not read).
Sample RouteSample(int k);

// A record of `size` bytes: 40 bytes of camera data, the sample, zeros.
// Sizes below 68 give the first `size` bytes of such a record.
Bytes RecordBytes(const Sample& s, std::size_t size);

struct Recipe
{
    int videoTracks = 1;        // testsrc2 tracks, one per channel
    int frames = 10;            // telemetry frames, one every 200 ms
    int rate = 25;              // video frame rate
    bool audio = false;
    // Size of telemetry frame k; at least 3 for MP4 (its 2-byte length).
    std::function<std::size_t(int)> frameSize = [](int) { return std::size_t(80); };
    // Record of frame k, cut or padded to its size.
    std::function<Bytes(int, std::size_t)> record = [](int k, std::size_t size) {
        return RecordBytes(RouteSample(k), size);
    };
    bool cameraText = true;     // false keeps ffmpeg's own text track
    // AVI: the telemetry stream follows the video streams instead of being
    // stream 1, between the first video stream and the others.
    bool textAfterVideo = false;
};

// Both return an empty text on success, else what went wrong.
std::string MakeCameraMp4(const std::string& path, const Recipe& recipe);
std::string MakeCameraAvi(const std::string& path, const Recipe& recipe);

// Byte patches of an MP4 file made by MakeCameraMp4.
// The sample size of telemetry sample k (0-based) in "stsz".
bool SetTextSampleSize(const std::string& path, int k, std::uint32_t size);
// The sample count of the telemetry track's "stsz", "stts" and "stsc".
bool EmptyTextTrack(const std::string& path);

// Byte patch of an AVI file: the stream header of stream n gets an unknown
// chunk id, so its format chunk stands without a header.
bool DropStreamHeader(const std::string& path, int stream);

// A clip of testsrc2 tracks and nothing else (one file, several tracks);
// its tracks are numbered from firstTrack, which picks their colours.
std::string MakeVideoFile(const std::string& path, int tracks, double seconds,
                          const std::vector<std::string>& codec, int firstTrack = 0);

// The colour of the top third of track k's pictures: red, lime, blue.
const char* TrackColour(int track);

}  // namespace telemetry
