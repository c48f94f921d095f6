// Recording access and telemetry samples against recordings made at test
// time: camera MP4 and AVI files with a known route and G values, files
// without telemetry, damaged and foreign files.

#include "ChartData.h"
#include "GPSData.h"
#include "HMXData.h"
#include "PlayerInterface.h"
#include "TelemetryFixture.h"
#include "TelemetrySamples.h"
#include "TextDataRecord.h"
#include "ViewerTestEnv.h"

#include "hmx_error.h"
#include "hmx_mem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <memory>

namespace {

using telemetry::Bytes;

hmxtest::ScratchDir& scratch()
{
    // A single folder serves all tests of the process, so the paths remembered by recording()
    // share one root.
    static hmxtest::ScratchDir dir("telemetry");
    return dir;
}

// Each recording made once per process, on first use.
std::string recording(const std::string& name)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    const std::string path = scratch().file(name);
    std::string error;
    telemetry::Recipe recipe;
    if (name == "camera.mp4") {
        error = telemetry::MakeCameraMp4(path, recipe);
    } else if (name == "camera3.mp4") {
        recipe.videoTracks = 3;
        recipe.audio = true;
        error = telemetry::MakeCameraMp4(path, recipe);
    } else if (name == "camera.avi") {
        error = telemetry::MakeCameraAvi(path, recipe);
    } else if (name == "camera3.avi") {
        recipe.videoTracks = 3;
        error = telemetry::MakeCameraAvi(path, recipe);
    } else if (name == "movtext.mp4") {
        recipe.cameraText = false;
        error = telemetry::MakeCameraMp4(path, recipe);
    } else if (name == "plain.mp4") {
        error = telemetry::MakeVideoFile(path, 1, 2.0, {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    } else if (name == "readfail.mp4") {
        error = telemetry::MakeCameraMp4(path, recipe);
        // The fifth sample claims more than a text frame may hold.
        if (error.empty() && !telemetry::SetTextSampleSize(path, 4, 0x7FFFFFF0u))
            error = "cannot patch stsz";
    } else if (name == "notext.mp4") {
        // The track itself stays in the file: the tests still see a text stream, but with a frame
        // count of 0.
        error = telemetry::MakeCameraMp4(path, recipe);
        if (error.empty() && !telemetry::EmptyTextTrack(path))
            error = "cannot empty the text track";
    } else if (name == "noheader.avi") {
        error = telemetry::MakeVideoFile(path, 2, 2.0, {"-c:v", "mpeg4"});
        if (error.empty() && !telemetry::DropStreamHeader(path, 1))
            error = "cannot patch strh";
    } else if (name == "notmedia.txt") {
        const std::string text = "these are not the frames you are looking for\n";
        if (!hmxtest::WriteFileBytes(path, Bytes(text.begin(), text.end())))
            error = "cannot write";
    } else {
        error = "no recording " + name;
    }
    if (!error.empty()) {
        // A non-fatal failure, so the caller goes on with an empty path. That is why the tests
        // assert that the path is not empty before they open it.
        ADD_FAILURE() << name << ": " << error;
        return std::string();
    }
    // Reached only on success; a recording that failed is built again on the next request.
    made[name] = path;
    return path;
}

hmxtest::ProbeInfo probe(const std::string& path)
{
    hmxtest::ProbeInfo info;
    hmxtest::ProbeOptions options;
    const std::string error = hmxtest::Probe(path, options, &info);
    // A probe error is recorded but does not stop the test, which then compares against whatever
    // info holds.
    EXPECT_TRUE(error.empty()) << error;
    return info;
}

int videoStreams(const hmxtest::ProbeInfo& info)
{
    int n = 0;
    for (const hmxtest::ProbeStream& s : info.streams)
        n += s.codecType == "video";
    return n;
}

Bytes frameBytes(const HMXData& data, int i)
{
    // Copies the frame into a vector, so that a comparison covers its length as well as its
    // content.
    const HMXMediaFrame& f = data.frames.at(i);
    return Bytes(f.buffer, f.buffer + f.size);
}

// ------------------------------------------------------------ recordings

struct ContainerCase
{
    // Serves as the key for recording() and as the source of the test's name.
    const char* name;
    int textFrameSize;  // as the fixture writes them
    // ffmpeg's MP4 muxer ends a text track with an empty 2-byte sample,
    // which ffprobe does not list: the reader hands it out as frame 10.
    bool emptyLastFrame;
};

// Adds nothing to the base class; it exists to tie the parameter type to the suite name.
class CameraRecording : public ::testing::TestWithParam<ContainerCase>
{
};

// Description, every text frame byte for byte, and the reader closed after
// the frames are read.
TEST_P(CameraRecording, DescribesAndReadsEveryTextFrame)
{
    const std::string path = recording(GetParam().name);
    ASSERT_FALSE(path.empty());
    const hmxtest::ProbeInfo reference = probe(path);

    // HMXData keeps the pointer and fills info when opening. Declaring info first means it is
    // destroyed after the object that points to it.
    HMXMediaInfo info;
    HMXData data(&info);
    ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::HasText);
    EXPECT_NE(data.reader, nullptr);
    EXPECT_EQ(data.HMX_GetVideoTotalNum(), videoStreams(reference));
    // The probe gives seconds and the reader milliseconds. The tolerance leaves room for
    // containers that count the end of the last frame differently.
    EXPECT_NEAR(data.HMX_GetTotalRange(), reference.duration * 1000, 250);
    const int frames = GetParam().emptyLastFrame ? 11 : 10;
    EXPECT_EQ(info.text[0].frameCount, unsigned(frames));

    // The arguments 0, 0 are used throughout these tests to read the whole text stream. Success
    // closes the reader, but the frames stay in memory and remain accessible below.
    ASSERT_EQ(data.HMX_GetTextData(0, 0), 0);
    EXPECT_EQ(data.reader, nullptr) << "the reader is closed once the frames are read";
    EXPECT_EQ(data.status, HMXData::Usable);
    ASSERT_EQ(data.HMX_GetTextDataTotalCount(), frames);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        // Frame k must equal the encoded RouteSample(k) padded to the container's frame size, so
        // the 256-byte AVI frames are checked past the 68 bytes of the record too.
        EXPECT_EQ(frameBytes(data, k), telemetry::RecordBytes(telemetry::RouteSample(k), GetParam().textFrameSize));
        // Compares addresses: the accessor hands out the stored buffer and not a copy.
        EXPECT_EQ(data.HMX_GetTextDataFrame(k), data.frames.at(k).buffer);
    }
    if (GetParam().emptyLastFrame) {
        EXPECT_EQ(frameBytes(data, 10), Bytes(2, 0));
    }
    EXPECT_EQ(data.HMX_TextDataFree(), 0);
    EXPECT_EQ(data.HMX_GetTextDataTotalCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Containers, CameraRecording,
                         ::testing::Values(ContainerCase{"camera.mp4", 80, true}, ContainerCase{"camera3.mp4", 80, true},
                                           ContainerCase{"camera.avi", 256, false},
                                           ContainerCase{"camera3.avi", 256, false}),
                         [](const ::testing::TestParamInfo<ContainerCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameterized test's name, so "camera3.avi" becomes "camera3_avi".
                             std::string id = i.param.name;
                             for (char& c : id)
                                 if (c == '.')
                                     c = '_';
                             return id;
                         });

// The route and the G values come back as samples, with the hemisphere
// codes of each frame's flags.
TEST(TelemetrySamples, RouteAndGValuesOfEveryFrame)
{
    // Both containers must give the same ten samples, although their frame sizes and frame counts
    // differ.
    for (const char* name : {"camera.mp4", "camera.avi"}) {
        SCOPED_TRACE(name);
        const std::string path = recording(name);
        ASSERT_FALSE(path.empty());
        HMXMediaInfo info;
        HMXData data(&info);
        ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::HasText);
        ASSERT_EQ(data.HMX_GetTextData(0, 0), 0);
        std::list<ChartData> chart;
        std::list<GPSData> gps;
        const TelemetrySamples::Counts counts = TelemetrySamples::append(data, &chart, &gps);
        // The MP4 track's closing empty sample gives no sample.
        const bool mp4 = std::string(name).find(".mp4") != std::string::npos;
        // The count of frames includes those too short for a record: 11 for the MP4, of which 1 is
        // short, leaving 10 samples.
        EXPECT_EQ(counts.frames, mp4 ? 11 : 10);
        EXPECT_EQ(counts.short_, mp4 ? 1 : 0);
        // These two sizes have to be asserted, because the loop below advances the GPS iterator
        // once per chart entry without checking for the end.
        ASSERT_EQ(chart.size(), 10u);
        ASSERT_EQ(gps.size(), 10u);
        int k = 0;
        auto g = gps.begin();
        for (const ChartData& c : chart) {
            SCOPED_TRACE(k);
            const telemetry::Sample s = telemetry::RouteSample(k);
            EXPECT_EQ(c.GetIndex(), k);
            EXPECT_FLOAT_EQ(c.GetX(), s.gx);
            EXPECT_FLOAT_EQ(c.GetY(), s.gy);
            EXPECT_FLOAT_EQ(c.GetZ(), s.gz);
            EXPECT_EQ(g->GetIndex(), k);
            EXPECT_FLOAT_EQ(g->GetPosition_lati(), s.lat);
            EXPECT_FLOAT_EQ(g->GetPosition_lngi(), s.lng);
            EXPECT_FLOAT_EQ(g->GetSpeed(), s.speed);
            // Bits 0 and 1 of the flags hold the latitude code, bits 2 and 3 the longitude code,
            // and only code 1 reads as true. Flags 9 (binary 1001) split into 1 and 2: true for
            // latitude, false for longitude.
            EXPECT_EQ(g->GetDirection_lati(), (s.flags & 3) == 1);
            EXPECT_EQ(g->GetDirection_lngi(), ((s.flags >> 2) & 3) == 1);
            ++g;
            ++k;
        }
        // Frame 9 carries flags 9 (north, code 2: west), frame 0 flags 0.
        auto at = [&gps](int i) { return *std::next(gps.begin(), i); };
        // Pins the fixture's own flags first, so that the direction checks for frame 9 cannot pass
        // on a changed route.
        EXPECT_EQ(telemetry::RouteSample(9).flags & 15, 9u);
        EXPECT_TRUE(at(9).GetDirection_lati());
        EXPECT_FALSE(at(9).GetDirection_lngi());
        EXPECT_FALSE(at(0).GetDirection_lati());
        EXPECT_FALSE(at(0).GetDirection_lngi());
        EXPECT_TRUE(at(5).GetDirection_lati() && at(5).GetDirection_lngi());  // flags 5: north, east
    }
}

// Frames too short for a record, and values that are not numbers.
TEST(TelemetrySamples, ShortFramesAndValuesThatAreNotNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One frame of the test recording: its size in bytes, whether a chart and a GPS sample are
    // expected from it, and an optional change to the sample before it is encoded.
    struct FrameCase
    {
        const char* why;
        std::size_t size;
        bool chart;
        bool gps;
        std::function<void(telemetry::Sample&)> damage;
    };
    // A record's G values start at byte 40, flags, speed, latitude and longitude follow, and it
    // ends at byte 68. Thus 44 bytes hold G x alone, 67 lose the last byte of the longitude, and
    // 68 are just enough. A short frame gives neither sample, even where its G values are
    // complete. A bad number drops only the sample it belongs to.
    const std::vector<FrameCase> cases = {
        {"whole record", 80, true, true, {}},
        {"2-byte empty cue", 3, false, false, {}},
        {"cut in the G values", 44, false, false, {}},
        {"one byte short of the longitude", 67, false, false, {}},
        {"exactly a record", 68, true, true, {}},
        {"G x not a number", 80, false, true, [nan](telemetry::Sample& s) { s.gx = nan; }},
        {"G z infinite", 80, false, true, [inf](telemetry::Sample& s) { s.gz = -inf; }},
        {"latitude not a number", 80, true, false, [nan](telemetry::Sample& s) { s.lat = nan; }},
        {"longitude infinite", 80, true, false, [inf](telemetry::Sample& s) { s.lng = inf; }},
        {"speed not a number", 80, true, false, [nan](telemetry::Sample& s) { s.speed = nan; }},
        {"largest finite values", 80, true, true,
         [](telemetry::Sample& s) { s.gx = s.lat = std::numeric_limits<float>::max(); }},
    };
    telemetry::Recipe recipe;
    // Frame k of the recording is case k, which is what lets the checks below look results up by
    // index.
    recipe.frames = int(cases.size());
    // The callbacks refer to cases rather than copy it, so the table has to outlive the call that
    // writes the recording.
    recipe.frameSize = [&cases](int k) { return cases[k].size; };
    recipe.record = [&cases](int k, std::size_t size) {
        telemetry::Sample s = telemetry::RouteSample(k);
        // An empty std::function marks an undamaged case; calling it would throw
        // std::bad_function_call.
        if (cases[k].damage)
            cases[k].damage(s);
        return telemetry::RecordBytes(s, size);
    };
    const std::string path = scratch().file("mixed.mp4");
    // The maker returns an error text, empty on success, so comparing with "" prints the reason
    // when it fails.
    ASSERT_EQ(telemetry::MakeCameraMp4(path, recipe), "");

    HMXMediaInfo info;
    HMXData data(&info);
    ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::HasText);
    ASSERT_EQ(data.HMX_GetTextData(0, 0), 0);
    // One more: the track's closing empty sample.
    ASSERT_EQ(data.HMX_GetTextDataTotalCount(), int(cases.size()) + 1);
    std::list<ChartData> chart;
    std::list<GPSData> gps;
    const TelemetrySamples::Counts counts = TelemetrySamples::append(data, &chart, &gps);
    // The frames of 3, 44 and 67 bytes, plus the closing empty sample.
    EXPECT_EQ(counts.short_, 4);
    // Dropped frames leave gaps, so a sample's place in the list is not its frame number: the
    // chart list has no entries for frames 1, 2, 3, 5 and 6. The pointers stay valid because the
    // list is not changed afterwards.
    std::map<int, const ChartData*> chartAt;
    for (const ChartData& c : chart)
        chartAt[c.GetIndex()] = &c;
    std::map<int, const GPSData*> gpsAt;
    for (const GPSData& g : gps)
        gpsAt[g.GetIndex()] = &g;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].why);
        // The reader delivers short frames at their real size. Leaving them out is the work of
        // TelemetrySamples::append().
        EXPECT_EQ(data.frames.at(int(k)).size, cases[k].size);
        EXPECT_EQ(chartAt.count(int(k)) == 1, cases[k].chart);
        EXPECT_EQ(gpsAt.count(int(k)) == 1, cases[k].gps);
    }
    // Checks the values themselves as well: nothing infinite or not a number may reach the chart
    // or the map, whichever case it came from.
    for (const ChartData& c : chart)
        EXPECT_TRUE(std::isfinite(c.GetX()) && std::isfinite(c.GetY()) && std::isfinite(c.GetZ()));
    for (const GPSData& g : gps)
        EXPECT_TRUE(std::isfinite(g.GetPosition_lati()) && std::isfinite(g.GetPosition_lngi())
                    && std::isfinite(g.GetSpeed()));
}

TEST(TextDataRecordLayout, LittleEndianFieldsAtTheirOffsets)
{
    // The filler is not zero, so a field read from a wrong offset shows up as a wrong value
    // instead of a plausible 0.
    Bytes raw(68, 0xEE);
    // 1.0f, -2.5f, 0.0f; flags 0x00000009; 60.0f; 3733.5f; 12700.25f
    const std::uint8_t fields[28] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00,
                                     0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x42,
                                     0x00, 0x58, 0x69, 0x45, 0x00, 0x71, 0x46, 0x46};
    // The 28 bytes go to offsets 40 to 67 and fill the buffer exactly to its end.
    std::copy(std::begin(fields), std::end(fields), raw.begin() + 40);
    TextDataRecord r;
    ASSERT_TRUE(TextDataRecord::fromFrame(raw.data(), raw.size(), &r));
    // Every value here is exactly representable as a float, so plain equality is right and a
    // tolerance would only hide a decoding mistake.
    EXPECT_EQ(r.gSensorX, 1.0f);
    EXPECT_EQ(r.gSensorY, -2.5f);
    EXPECT_EQ(r.gSensorZ, 0.0f);
    EXPECT_EQ(r.gpsFlags, 9u);
    EXPECT_EQ(r.latitudeCode(), 1);
    EXPECT_EQ(r.longitudeCode(), 2);
    // Speed lies before latitude and longitude in the record; three distinct values reveal swapped
    // fields.
    EXPECT_EQ(r.speed, 60.0f);
    EXPECT_EQ(r.latitude, 3733.5f);
    EXPECT_EQ(r.longitude, 12700.25f);
    // One byte less than a record is refused, and so is a null buffer of sufficient length.
    EXPECT_FALSE(TextDataRecord::fromFrame(raw.data(), 67, &r));
    EXPECT_FALSE(TextDataRecord::fromFrame(nullptr, 68, &r));

    // Runs codes 0 to 3 through the latitude bits and several codes through the longitude bits.
    // The last value ends in binary 0101, so both codes are 1, and its high bits must not matter.
    for (std::uint32_t flags : {0u, 1u, 2u, 3u, 4u, 8u, 12u, 0xFFFFFFF5u}) {
        SCOPED_TRACE(flags);
        const GPSData g(0, 0, 0, 0, long(flags & 3), long((flags >> 2) & 3));
        EXPECT_EQ(g.GetDirection_lati(), (flags & 3) == 1);
        EXPECT_EQ(g.GetDirection_lngi(), ((flags >> 2) & 3) == 1);
    }
}

// ------------------------------------------------------ other recordings

TEST(HMXDataOpen, RecordingsWithoutTelemetry)
{
    for (const char* name : {"plain.mp4", "movtext.mp4"}) {
        SCOPED_TRACE(name);
        const std::string path = recording(name);
        ASSERT_FALSE(path.empty());
        HMXMediaInfo info;
        HMXData data(&info);
        // ffmpeg's own text track ("sbtl") is no camera telemetry.
        ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::NoText);
        EXPECT_EQ(data.HMX_GetVideoTotalNum(), 1);
        EXPECT_NEAR(data.HMX_GetTotalRange(), 2000, 250);
        // Unlike reading frames, opening alone does not close the reader; here that is left to the
        // destructor.
        EXPECT_NE(data.reader, nullptr) << "the reader stays open after a description";
    }
}

TEST(HMXDataOpen, EmptyPathOpensTheCurrentRecording)
{
    const std::string path = recording("camera3.mp4");
    ASSERT_FALSE(path.empty());
    // playInfo is static and outlives the test, so its record is put back at the end. The checks
    // in between are EXPECTs because a failing ASSERT would return before the restore.
    const FileInfor saved = PlayerInterface::playInfo.fileInfo;
    PlayerInterface::playInfo.fileInfo.filePath = QString::fromStdString(path);
    HMXMediaInfo info;
    HMXData data(&info);
    EXPECT_EQ(data.HMX_Open(QString()), HMXData::HasText);
    EXPECT_EQ(data.HMX_GetVideoTotalNum(), 3);
    PlayerInterface::playInfo.fileInfo = saved;
}

TEST(HMXDataOpen, FilesTheLibraryCannotOpen)
{
    struct Case
    {
        const char* why;
        std::string path;
        int code;  // 0: any failure
    };
    const std::vector<Case> cases = {
        {"not a recording", recording("notmedia.txt"), HMX_ERR_FORMAT},
        {"no such file", scratch().file("absent.mp4"), 0},
        {"a folder", scratch().path(), 0},
    };
    // The log is cleared for each case, so the count of exactly one message belongs to this open
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ViewerTestEnv::clearLog();
        HMXMediaInfo info;
        HMXData data(&info);
        EXPECT_EQ(data.HMX_Open(QString::fromStdString(c.path)), HMXData::CannotOpen);
        // A failed open shows in three places: the return value, the status and a negative
        // errorCode. The exact code is compared only where the case names one.
        EXPECT_EQ(data.status, HMXData::OpenFailed);
        EXPECT_LT(data.errorCode, 0);
        if (c.code) {
            EXPECT_EQ(data.errorCode, c.code);
        }
        EXPECT_EQ(data.reader, nullptr);
        // Without a reader the call reports -1 and adds no frames.
        EXPECT_EQ(data.HMX_GetTextData(0, 0), -1);
        EXPECT_EQ(data.HMX_GetTextDataTotalCount(), 0);
        EXPECT_TRUE(ViewerTestEnv::logLines().filter(":: [d] HMX_Reader Can't Open!").size() == 1)
            << ViewerTestEnv::logLines().join('\n').toStdString();
    }
}

// A file the library opens but cannot describe: nothing of its
// description is used, and the reader stays open until the object goes.
TEST(HMXDataOpen, DescriptionUnreadable)
{
    const std::string path = recording("noheader.avi");
    ASSERT_FALSE(path.empty());
    ViewerTestEnv::clearLog();
    // Counts the container library's live blocks. The inner scope destroys data before the second
    // count, so an equal number means that its blocks were given back.
    const uint32_t before = HMX_MemTblCount(nullptr);
    {
        HMXMediaInfo info;
        HMXData data(&info);
        EXPECT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::NoDescription);
        // This sets the case apart from a failed open: the file did open, so there is a reader
        // that the destructor must release.
        EXPECT_NE(data.reader, nullptr);
        EXPECT_LT(data.errorCode, 0);
        EXPECT_EQ(ViewerTestEnv::logLines().filter(":: [w] HMXReader Can't Get Info!").size(), 1);
    }
    EXPECT_EQ(HMX_MemTblCount(nullptr), before);
}

// A read failure at the fifth frame keeps the four before it; the object
// then reads nothing more.
TEST(HMXDataOpen, ReadFailureKeepsTheFramesBeforeIt)
{
    const std::string path = recording("readfail.mp4");
    ASSERT_FALSE(path.empty());
    ViewerTestEnv::clearLog();
    HMXMediaInfo info;
    HMXData data(&info);
    ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::HasText);
    // Returns 0 despite the failure, because the frames read so far are usable. A caller learns of
    // the break only from status and errorCode.
    EXPECT_EQ(data.HMX_GetTextData(0, 0), 0);
    EXPECT_EQ(data.status, HMXData::ReadFailed);
    EXPECT_LT(data.errorCode, 0);
    EXPECT_EQ(data.reader, nullptr);
    // The damaged sample has index 4, so frames 0 to 3 remain.
    ASSERT_EQ(data.HMX_GetTextDataTotalCount(), 4);
    std::list<ChartData> chart;
    std::list<GPSData> gps;
    TelemetrySamples::append(data, &chart, &gps);
    ASSERT_EQ(chart.size(), 4u);
    ASSERT_EQ(gps.size(), 4u);
    EXPECT_EQ(chart.back().GetIndex(), 3);
    EXPECT_EQ(gps.back().GetIndex(), 3);
    // The reader is gone, so a second call reports -1. The count stays at 4, which shows that the
    // kept frames are neither dropped nor added twice.
    EXPECT_EQ(data.HMX_GetTextData(0, 0), -1);
    EXPECT_EQ(data.HMX_GetTextDataTotalCount(), 4);
    // One message for two calls: the refused second call does not log the read failure again.
    EXPECT_EQ(ViewerTestEnv::logLines().filter(":: [w] HMXReader Can't read Frame!").size(), 1);
}

TEST(HMXDataOpen, TextStreamWithoutFrames)
{
    const std::string path = recording("notext.mp4");
    ASSERT_FALSE(path.empty());
    HMXMediaInfo info;
    HMXData data(&info);
    // HasText depends on the stream being there, not on its having frames. Reading it then
    // succeeds with nothing to hand out and closes the reader as usual.
    ASSERT_EQ(data.HMX_Open(QString::fromStdString(path)), HMXData::HasText);
    EXPECT_EQ(info.text[0].frameCount, 0u);
    EXPECT_EQ(data.HMX_GetTextData(0, 0), 0);
    EXPECT_EQ(data.reader, nullptr);
    EXPECT_EQ(data.HMX_GetTextDataTotalCount(), 0);
    EXPECT_EQ(data.status, HMXData::Usable);
}

// Every block the container library allocated for a reader is back when
// the object goes, whatever the open gave and whether or not frames were
// read.
TEST(HMXDataOpen, ReleasesItsReader)
{
    struct Case
    {
        const char* name;
        bool readFrames;
        bool closeFirst;
    };
    // Covers objects destroyed with the reader open, after reading frames, after an explicit
    // close, without a description and after a failed open.
    const Case cases[] = {{"camera.mp4", false, false}, {"camera.mp4", true, false}, {"plain.mp4", false, false},
                          {"camera.avi", false, true},  {"noheader.avi", false, false},
                          {"notmedia.txt", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recording is made before the baseline is taken, so anything its making allocates
        // cannot disturb the comparison.
        const std::string path = recording(c.name);
        ASSERT_FALSE(path.empty());
        const uint32_t before = HMX_MemTblCount(nullptr);
        {
            HMXMediaInfo info;
            // The object is destroyed at the end of the inner block, ahead of info, which it
            // points to.
            auto data = std::make_unique<HMXData>(&info);
            const int opened = data->HMX_Open(QString::fromStdString(path));
            // Makes sure that the counter reacts to an open reader at all; otherwise the equality
            // at the end would prove nothing.
            if (opened >= 0) {
                EXPECT_GT(HMX_MemTblCount(nullptr), before) << "an open reader holds blocks";
            }
            if (c.readFrames)
                data->HMX_GetTextData(0, 0);
            if (c.closeFirst) {
                // The destructor still runs after this, on an object whose reader is already
                // closed, and must cope with that.
                EXPECT_EQ(data->HMX_Close(), 0);
            }
        }
        EXPECT_EQ(HMX_MemTblCount(nullptr), before);
    }
}

// A second open on one object does not leak the first reader.
TEST(HMXDataOpen, SecondOpenReleasesTheFirst)
{
    const std::string a = recording("camera.mp4");
    const std::string b = recording("plain.mp4");
    ASSERT_FALSE(a.empty() || b.empty());
    const uint32_t before = HMX_MemTblCount(nullptr);
    {
        HMXMediaInfo info;
        HMXData data(&info);
        ASSERT_EQ(data.HMX_Open(QString::fromStdString(a)), HMXData::HasText);
        // The first file has telemetry and the second has none, so NoText also shows that no
        // result of the first open is carried over.
        ASSERT_EQ(data.HMX_Open(QString::fromStdString(b)), HMXData::NoText);
        EXPECT_EQ(data.HMX_GetVideoTotalNum(), 1);
    }
    // Were the first reader merely overwritten, its blocks would still be counted here, since the
    // destructor can release only the reader the object holds last.
    EXPECT_EQ(HMX_MemTblCount(nullptr), before);
}

}  // namespace
