/*
 * Makes the controller suites' recordings on demand and lets tests wait while Qt events keep
 * running. A request to recording() is answered from a per-process map or passed to make(), which
 * picks a recipe by name and reports failure as a non-empty string. The waits are layered:
 * waitForFrame() and settledFrame() both poll through waitUntil(), which runs a nested event loop.
 * resetShared() clears static records that would otherwise carry over from one test to the next.
 */
#include "ControllerTestSupport.h"

#include "ChartView.h"
#include "MapView.h"
#include "PlayerInterface.h"
#include "TelemetryFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace ControllerTestSupport {

namespace {

hmxtest::ScratchDir& scratch()
{
    static hmxtest::ScratchDir dir("controller");
    return dir;
}

const std::vector<std::string> kX264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "15"};

std::string make(const std::string& name, const std::string& path)
{
    telemetry::Recipe recipe;
    recipe.frames = kTelemetryFrames;
    if (name == "camera.mp4")
        return telemetry::MakeCameraMp4(path, recipe);
    if (name == "camera3.mp4") {
        recipe.videoTracks = 3;
        recipe.audio = true;
        return telemetry::MakeCameraMp4(path, recipe);
    }
    if (name == "camera3.avi") {
        recipe.videoTracks = 3;
        // TODO: the layout with the text stream between the video streams
        // too; libvlc 3.0's own AVI demuxer then offers a video track id that
        // shows no video, and the engine's track choice follows it (player 1
        // shows channel 0).
        recipe.textAfterVideo = true;
        return telemetry::MakeCameraAvi(path, recipe);
    }
    if (name == "plain.mp4")
        return telemetry::MakeVideoFile(path, 1, 2.0, kX264);
    if (name == "long.mp4")
        return telemetry::MakeVideoFile(path, 1, 20.0, kX264);
    if (name == "short.mp4")
        return telemetry::MakeVideoFile(path, 1, 1.0, kX264);
    if (name == "rejected.mkv")
        return telemetry::MakeVideoFile(path, 1, 3.0, kX264);
    if (name == "noheader.avi") {
        // The header is only patched after ffmpeg has succeeded, so the error returned names the
        // first step that failed.
        std::string error = telemetry::MakeVideoFile(path, 2, 3.0, {"-c:v", "mpeg4"});
        if (error.empty() && !telemetry::DropStreamHeader(path, 1))
            error = "cannot patch strh";
        return error;
    }
    if (name == "garbage.mp4") {
        telemetry::Bytes noise(200000);
        for (std::size_t i = 0; i < noise.size(); ++i)
            noise[i] = std::uint8_t((i * 2654435761u) >> 13);
        return hmxtest::WriteFileBytes(path, noise) ? std::string() : "cannot write";
    }
    // Sibling sets: "sib/..._N.mp4" (all three) and "gap/..._N.mp4" (1 and 3).
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos) {
        const std::string set = name.substr(0, slash);
        // ffmpeg does not create folders. mkpath() also succeeds for an existing folder, so the
        // second file of a set passes too.
        QDir().mkpath(QString::fromStdString(scratch().file(set)));
        // Reads the digit just before a four-character extension: "sib/..._3.mp4" gives 3, passed
        // on as 2. Names need a one-digit channel there.
        const int channel = name[name.size() - 5] - '0';
        return telemetry::MakeVideoFile(path, 1, 4.0, kX264, channel - 1);
    }
    return "no recording " + name;
}

}  // namespace

QString recording(const std::string& name)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return QString::fromStdString(it->second);
    const std::string path = scratch().file(name);
    const std::string error = make(name, path);
    if (!error.empty()) {
        ADD_FAILURE() << name << ": " << error;
        return QString();
    }
    // Only successes are remembered, so a failed recording is tried and reported again on the next
    // request.
    made[name] = path;
    return QString::fromStdString(path);
}

void resetShared()
{
    PlayerInterface::playInfo = PlayInfo();
    PlayerInterface::viewInfo = ViewInfo();
    PlayerInterface::audioInfo = AudioInfo();
    ChartView::chartData.clear();
    MapView::gpsData.clear();
}

FileInfor recordFor(const QString& path)
{
    FileInfor r;
    r.filePath = path;
    r.fileName = QFileInfo(path).fileName();
    r.fileSize = QFileInfo(path).size();
    r.suffixes[0] = QFileInfo(path).completeSuffix();
    r.suffixCount = 1;
    return r;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // A condition that already holds returns at once, without processing any events.
    if (done())
        return true;
    // A real event loop: the controller's 1 ms timers must tick at their
    // pace meanwhile, which a loop of short sleeps would not let them.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        // Looks every 10 ms, so a wait can overrun timeoutMs by about a tick. done() runs again
        // after the loop and must bear repeated calls.
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    look.start(10);
    loop.exec();
    return done();
}

bool waitForFrame(const std::function<int()>& frame, const std::function<bool(int)>& test, int* seen,
                  int timeoutMs)
{
    int f = -1;
    const bool ok = waitUntil(
        [&] {
            // Each reading is kept, even a negative one that never reaches test, so after a
            // timeout *seen still tells where the player was.
            f = frame();
            return f >= 0 && test(f);
        },
        timeoutMs);
    if (seen)
        *seen = f;
    return ok;
}

int settledFrame(const std::function<int()>& frame)
{
    int last = -2;
    // Two equal readings 250 ms apart count as settled: 40, 47, 47 returns 47 in the third round.
    // After 20 rounds, about 5 s, the last reading is returned even if it still moves or is
    // negative.
    for (int i = 0; i < 20; ++i) {
        // A condition that never holds turns waitUntil() into a pause that still processes events.
        waitUntil([] { return false; }, 250);
        const int now = frame();
        if (now >= 0 && now == last)
            return now;
        last = now;
    }
    return last;
}

}  // namespace ControllerTestSupport
