#pragma once

// What the playback controller's suites share: recordings made once per
// test process, the shared records back at their start values, and waits
// that let the engine's queued reports arrive.

#include "FileInfor.h"

#include <QString>

#include <functional>
#include <string>

namespace ControllerTestSupport {

// Telemetry frames of the camera recordings, one every 200 ms.
constexpr int kTelemetryFrames = 25;

// The named recording, made on first use in the process's scratch folder
// (empty, with a test failure, when ffmpeg cannot make it):
//   camera.mp4     one channel, 5 s, kTelemetryFrames telemetry frames
//   camera3.mp4    three channels in one file, audio, telemetry
//   camera3.avi    three channels in one file, telemetry
//   plain.mp4      one channel, no telemetry
//   short.mp4      one channel, 1 s
//   long.mp4       one channel, 20 s
//   rejected.mkv   one channel in a container the library does not read
//   noheader.avi   two channels; the library opens but cannot describe it
//   garbage.mp4    bytes that are no recording at all
//   sib/20230415_093012_INF_{1,2,3}.mp4, gap/..._{1,3}.mp4: sibling sets
QString recording(const std::string& name);

// The shared records, the chart's and the map's samples and the engine's
// stop reason back at their start values.
void resetShared();

// A record for a recording path, as the recording list makes it.
FileInfor recordFor(const QString& path);

// Processes events until done() or timeoutMs have passed; done() at the end.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// Waits until frame() reads a frame for which test holds; the last frame
// read goes to *seen.
bool waitForFrame(const std::function<int()>& frame, const std::function<bool(int)>& test, int* seen,
                  int timeoutMs);

// Waits until the picture has stopped moving (a paused player settles after
// a jump) and returns its frame.
int settledFrame(const std::function<int()>& frame);

}  // namespace ControllerTestSupport
