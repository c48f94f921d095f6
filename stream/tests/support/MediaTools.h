// Test fixtures made by ffmpeg at test time and references read back with
// ffprobe in the same run. Programs run without a shell, their arguments
// passed one by one.
#ifndef HMX_TEST_MEDIA_TOOLS_H
#define HMX_TEST_MEDIA_TOOLS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hmxtest {

struct CommandResult {
    int exitCode = -1; // -1 when the program could not run or did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up in PATH) with the rest as its arguments.
CommandResult RunCommand(const std::vector<std::string> &argv);

// A fresh folder under $HMX_TEST_TMP (or the system's temp folder),
// removed with its content when the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string &tag = "media");
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// ffmpeg -hide_banner -nostdin -loglevel error -y, then args. Returns an
// empty text on success, else what went wrong.
std::string RunFfmpeg(const std::vector<std::string> &args);

// A testsrc2 clip (time and frame number burnt in), optionally with a sine
// tone, encoded with outputArgs into path.
struct ClipRecipe {
    std::string size = "192x108";
    int rate = 25;
    int frames = 10;
    bool audio = false; // adds a 1 kHz sine at 48 kHz
    std::vector<std::string> outputArgs; // e.g. {"-c:v", "libx264"}
};
std::string MakeClip(const std::string &path, const ClipRecipe &clip);

struct Rational {
    int64_t num = 0;
    int64_t den = 1;
};

struct ProbeStream {
    int index = -1;
    std::string codecType; // "video", "audio", "data", "subtitle"
    std::string codecName;
    std::string codecTag; // codec_tag_string
    std::string profile;  // ffprobe's profile name
    std::string pixFmt;
    int width = 0;
    int height = 0;
    int level = 0;
    int refs = 0;
    int sampleRate = 0;
    int channels = 0;
    int64_t bitRate = 0;
    int64_t nbFrames = 0;
    double duration = 0; // seconds
    Rational timeBase;
    Rational rFrameRate;
    Rational avgFrameRate;
    std::vector<uint8_t> extradata; // with ProbeOptions::data
};

struct ProbePacket {
    int streamIndex = -1;
    int64_t pts = 0; // in the stream's time base
    int64_t dts = 0;
    int64_t duration = 0;
    int64_t size = 0;
    int64_t pos = -1;
    bool key = false;
    std::vector<uint8_t> data; // with ProbeOptions::data
};

struct ProbeInfo {
    std::vector<ProbeStream> streams;
    std::vector<ProbePacket> packets;
    double duration = 0; // the format's, seconds
    const ProbeStream *stream(const std::string &type, int nth = 0) const;
    std::vector<ProbePacket> packetsOf(int streamIndex) const;
};

struct ProbeOptions {
    bool packets = false;
    bool data = false; // extradata and packet payloads
    std::vector<std::string> extraArgs; // placed before the file name
};

// ffprobe -show_format -show_streams [-show_packets] [-show_data] -of json.
// Returns an empty text on success, else what went wrong.
std::string Probe(const std::string &path, const ProbeOptions &options, ProbeInfo *info);

// The syntax elements of the first video stream's headers as ffmpeg's
// trace_headers filter prints them (an independent parse of parameter sets):
// name -> value of its first occurrence, e.g. "pic_height_in_luma_samples".
// Returns an empty text on success, else what went wrong.
std::string TraceHeaders(const std::string &path, std::map<std::string, int64_t> *fields);

// The bytes of ffprobe's -show_data dump ("00000000: 0142 c00b ...  text").
std::vector<uint8_t> ParseHexDump(const std::string &dump);

std::vector<uint8_t> ReadFileBytes(const std::string &path);
bool WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes);

// A time stamp in a time base as milliseconds, rounded down.
int64_t ToMs(int64_t value, const Rational &timeBase);

// profile_idc of ffprobe's profile names; -1 for a name not known.
int H264ProfileIdc(const std::string &name);
int HevcProfileIdc(const std::string &name);

} // namespace hmxtest

#endif
