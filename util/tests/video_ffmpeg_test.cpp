// Real streams made by ffmpeg at test time: their configuration parsed and
// converted, compared with what ffprobe prints for the same files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmxutil_video.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The name is the key for all stored results, and its start has meaning: "h26" asks for a header
// trace in SetUpTestSuite, and CutRealConfigurations takes "h265" as HEVC. A new entry has to
// follow that pattern.
struct Fixture {
    const char *name;
    const char *file;
    const char *size;
    std::vector<std::string> args;
};

// The encoder options pick the header forms to be parsed: 4:4:4, scaling matrices, interlaced
// coding, several reference frames and 10 bits. h265_noinfo turns off x265's information SEI, so
// its record can have one unit fewer. The rates 30000/1001 and 24000/1001 test rates that are not
// whole numbers.
const Fixture kFixtures[] = {
    {"h264_1080p", "h264_1080p.mp4", "1920x1080",
     {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}},
    {"h264_444", "h264_444.mp4", "1920x1080",
     {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv444p"}},
    {"h264_cqm", "h264_cqm.mp4", "1920x1080",
     {"-c:v", "libx264", "-preset", "veryfast", "-x264-params", "cqm=jvt", "-pix_fmt", "yuv420p"}},
    {"h264_interlaced", "h264_interlaced.mp4", "1920x1080",
     {"-c:v", "libx264", "-preset", "ultrafast", "-x264-params", "interlaced=1", "-pix_fmt",
      "yuv420p"}},
    {"h264_main_refs", "h264_main_refs.mp4", "640x360",
     {"-c:v", "libx264", "-profile:v", "main", "-refs", "3", "-pix_fmt", "yuv420p"}},
    {"h265", "h265.mp4", "1920x1080",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v",
      "hvc1"}},
    {"h265_noinfo", "h265_noinfo.mp4", "640x360",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error:info=0"}},
    {"h265_main10", "h265_main10.mp4", "640x360",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-pix_fmt",
      "yuv420p10le"}},
    {"mpeg4", "mpeg4.mp4", "352x288", {"-c:v", "mpeg4"}},
    {"mpeg4_avi", "mpeg4.avi", "640x480", {"-c:v", "mpeg4", "-vtag", "XVID"}},
    {"mpeg2", "mpeg2.m2v", "720x576", {"-c:v", "mpeg2video", "-b:v", "2M"}},
    {"mpeg2_ntsc", "mpeg2_ntsc.m2v", "720x480", {"-c:v", "mpeg2video", "-r", "30000/1001"}},
    {"mpeg1", "mpeg1.m1v", "352x240", {"-c:v", "mpeg1video", "-r", "24000/1001"}},
};

// The clips are encoded and probed once for the whole suite, and the results are kept in static
// maps by fixture name. The tests read those maps and do not change the stored clips, so they can
// run in any order.
class FfmpegVideoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new hmxtest::ScratchDir("utilvideo");
        for (const Fixture &f : kFixtures) {
            hmxtest::ClipRecipe clip;
            clip.size = f.size;
            // Three frames keep encoding short; FramesRoundTrip relies on getting exactly three
            // packets.
            clip.frames = 3;
            clip.outputArgs = f.args;
            std::string path = s_dir->file(f.file);
            // An empty string means success, and each later step runs only while error is still
            // empty. The first message is therefore the one that is kept.
            std::string error = hmxtest::MakeClip(path, clip);
            hmxtest::ProbeOptions options;
            options.data = true;
            options.packets = true;
            hmxtest::ProbeInfo info;
            if (error.empty())
                error = hmxtest::Probe(path, options, &info);
            std::map<std::string, int64_t> fields;
            // rfind with position 0 tests for a prefix. The MPEG clips get no trace, and their
            // field map stays empty.
            if (error.empty() && std::string(f.name).rfind("h26", 0) == 0)
                error = hmxtest::TraceHeaders(path, &fields);
            // Errors are stored, not raised here, so one clip that cannot be encoded fails just
            // the tests that ask for it through Probe.
            s_errors[f.name] = error;
            s_probe[f.name] = info;
            s_fields[f.name] = fields;
            s_paths[f.name] = path;
        }
    }

    static void TearDownTestSuite()
    {
        // The directory has to last until here, as the MPEG-1/2 checks read their files again
        // through s_paths.
        delete s_dir;
        s_dir = nullptr;
    }

    const hmxtest::ProbeInfo &Probe(const std::string &name)
    {
        // This function returns a value, so it cannot use ASSERT and goes on after an error with
        // whatever was stored. The callers therefore test the stream pointer before they use it.
        EXPECT_EQ(s_errors[name], "") << name;
        return s_probe[name];
    }

    static hmxtest::ScratchDir *s_dir;
    static std::map<std::string, std::string> s_errors;
    static std::map<std::string, hmxtest::ProbeInfo> s_probe;
    static std::map<std::string, std::string> s_paths;
    static std::map<std::string, std::map<std::string, int64_t>> s_fields; // trace_headers
};

hmxtest::ScratchDir *FfmpegVideoTest::s_dir = nullptr;
std::map<std::string, std::string> FfmpegVideoTest::s_errors;
std::map<std::string, hmxtest::ProbeInfo> FfmpegVideoTest::s_probe;
std::map<std::string, std::string> FfmpegVideoTest::s_paths;
std::map<std::string, std::map<std::string, int64_t>> FfmpegVideoTest::s_fields;

// The units of start-code data (3- or 4-byte start codes).
std::vector<Bytes> Units(const Bytes &data)
{
    // starts[k] is the first byte after start code k, and ends[k] is where that start code begins,
    // which is the end of the unit before it. The two lists are one step apart until ends is
    // shifted below.
    std::vector<size_t> starts, ends;
    for (size_t i = 0; i + 3 <= data.size(); i++) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            // A zero right before 00 00 01 belongs to a 4-byte start code, not to the unit before
            // it. In 00 00 00 01 67 00 00 00 01 68 the codes are found at 1 and 6, giving ends 0
            // and 5 and starts 4 and 9. The test i > 0 prevents a read before the data.
            ends.push_back(i > 0 && data[i - 1] == 0 ? i - 1 : i);
            starts.push_back(i + 3);
            // Moves to the 01 byte, and the loop's own step then goes past it.
            i += 2;
        }
    }
    EXPECT_FALSE(starts.empty());
    if (starts.empty())
        return {};
    // The data must begin with a start code, with nothing in front of the first one.
    EXPECT_EQ(ends[0], 0u);
    // Drops the end that belongs to no unit and closes the last unit at the end of the data. In
    // the example the ends become 5 and 10, so the units are bytes 4 to 5 and 9 to 10, with the
    // end not included.
    ends.erase(ends.begin());
    ends.push_back(data.size());
    std::vector<Bytes> units;
    for (size_t k = 0; k < starts.size(); k++)
        units.emplace_back(data.begin() + starts[k], data.begin() + ends[k]);
    return units;
}

TEST_F(FfmpegVideoTest, H264ConfigurationMatchesFfprobe)
{
    for (const char *name : {"h264_1080p", "h264_444", "h264_cqm", "h264_interlaced", "h264_main_refs"}) {
        SCOPED_TRACE(name);
        const hmxtest::ProbeStream *v = Probe(name).stream("video");
        ASSERT_NE(v, nullptr);
        const Bytes &avcc = v->extradata;
        // Eight bytes go by before the first byte of the SPS: six of header and two of length.
        ASSERT_GT(avcc.size(), 8u);

        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.codec = HMX_MKTAG('a', 'v', 'c', '1');
        EXPECT_EQ(HMXUtil_GetVideoInfo(avcc.data(), static_cast<uint32_t>(avcc.size()), &info), 1);
        HMXAvcParam header = {};
        // Reads the header of the record: profile, level and length size. The same values are
        // compared further down with those in the SPS, so the two parsers also check each other.
        ASSERT_EQ(HMXUtil_GetH264Info(avcc.data(), static_cast<uint32_t>(avcc.size()), &info, &header), 1);
        EXPECT_EQ(static_cast<int>(header.profile), hmxtest::H264ProfileIdc(v->profile)) << v->profile;
        EXPECT_EQ(static_cast<int>(header.level), v->level);
        EXPECT_EQ(header.nalLengthSize, 4u);

        // The conversion works in place, so the record is copied into a buffer of the full codec
        // data size, and that size is passed as the capacity.
        Bytes codec(HMX_CODEC_DATA_SIZE);
        std::copy(avcc.begin(), avcc.end(), codec.begin());
        uint32_t length = static_cast<uint32_t>(avcc.size());
        ASSERT_EQ(HMXUtil_ConvH264InfoToStartCode(codec.data(), &length, HMX_CODEC_DATA_SIZE), 0);
        Bytes startCoded(codec.begin(), codec.begin() + length);
        std::vector<Bytes> units = Units(startCoded);
        // x264 writes one SPS and one PPS, and the + 3 check further down holds for just that
        // shape.
        ASSERT_EQ(units.size(), 2u);
        // The type is in the low five bits of the header byte: 7 for an SPS, 8 for a PPS.
        EXPECT_EQ(units[0][0] & 0x1F, 7);
        EXPECT_EQ(units[1][0] & 0x1F, 8);

        HMXAvcParam sps = {};
        // The + 1 steps over the NAL header, as UtilGetSPSPPSInfo expects the profile byte first.
        // Emulation-prevention bytes can be left in, because the parser removes them itself.
        ASSERT_EQ(UtilGetSPSPPSInfo(units[0].data() + 1, static_cast<uint32_t>(units[0].size() - 1),
                                    &info, &sps),
                  1);
        EXPECT_EQ(static_cast<int>(info.width), v->width);
        EXPECT_EQ(static_cast<int>(info.height), v->height);
        EXPECT_EQ(sps.profile, header.profile);
        EXPECT_EQ(sps.level, header.level);
        // ffprobe does not print max_num_ref_frames; ffmpeg's own header
        // trace does.
        EXPECT_EQ(static_cast<int64_t>(sps.refFrames), s_fields[name]["max_num_ref_frames"]);

        // Back to avcC: byte for byte, but for the extension bytes of the
        // high profiles, which carry no parameter set.
        Bytes rebuilt(HMX_CODEC_DATA_SIZE);
        uint32_t rebuiltLength = 0;
        ASSERT_EQ(UtilConvH264InfoFromStartCode(startCoded.data(), length, rebuilt.data(),
                                                &rebuiltLength, HMX_CODEC_DATA_SIZE, &header),
                  0);
        EXPECT_EQ(rebuiltLength, length + 3);
        ASSERT_LE(rebuiltLength, avcc.size());
        // The four bytes are the chroma format, the two bit depths and the count of SPS
        // extensions. A main profile record has none of them, so there the difference is 0.
        EXPECT_TRUE(avcc.size() - rebuiltLength == 0 || avcc.size() - rebuiltLength == 4);
        EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.begin() + rebuiltLength, avcc.begin()));

        // Already in start-code form: nothing changes.
        uint32_t again = length;
        ASSERT_EQ(HMXUtil_ConvH264InfoToStartCode(codec.data(), &again, HMX_CODEC_DATA_SIZE), 0);
        EXPECT_EQ(again, length);
    }
}

TEST_F(FfmpegVideoTest, H265ConfigurationMatchesFfprobe)
{
    for (const char *name : {"h265", "h265_noinfo", "h265_main10"}) {
        SCOPED_TRACE(name);
        const hmxtest::ProbeStream *v = Probe(name).stream("video");
        ASSERT_NE(v, nullptr);
        const Bytes &hvcc = v->extradata;
        // 23 bytes are the fixed header with its array count; anything useful comes after them.
        ASSERT_GT(hvcc.size(), 23u);

        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.codec = HMX_MKTAG('h', 'v', 'c', '1');
        ASSERT_EQ(HMXUtil_GetVideoInfo(hvcc.data(), static_cast<uint32_t>(hvcc.size()), &info), 1);
        EXPECT_EQ(static_cast<int>(info.profile), hmxtest::HevcProfileIdc(v->profile)) << v->profile;
        EXPECT_EQ(static_cast<int>(info.level), v->level);

        // Every unit of every array, the SEI of x265's version text included.
        Bytes codec(hvcc.size() * 2);
        // The buffer has twice the record's size, since each unit grows by two bytes when its
        // length becomes a start code.
        std::copy(hvcc.begin(), hvcc.end(), codec.begin());
        uint32_t length = static_cast<uint32_t>(hvcc.size());
        ASSERT_EQ(HMXUtil_ConvHEVCInfoToStartCode(codec.data(), &length,
                                                  static_cast<uint32_t>(codec.size())),
                  0);
        Bytes startCoded(codec.begin(), codec.begin() + length);
        std::vector<Bytes> units = Units(startCoded);
        size_t expected = 0;
        // Walks the record by hand to get a unit count that does not depend on the converter. Byte
        // 22 is the number of arrays, and each one starts with a type byte and a 16-bit unit
        // count, hence the 3. A unit takes its 2 length bytes plus the length they give.
        for (size_t pos = 23, a = 0; a < hvcc[22]; a++) {
            size_t count = hvcc[pos + 1] << 8 | hvcc[pos + 2];
            pos += 3;
            for (size_t u = 0; u < count; u++)
                pos += 2 + (hvcc[pos] << 8 | hvcc[pos + 1]);
            expected += count;
        }
        EXPECT_EQ(units.size(), expected);
        // VPS, SPS and PPS make three. The h265 clip must also have the SEI, which makes at least
        // four.
        EXPECT_GE(units.size(), std::string(name) == "h265" ? 4u : 3u);

        // The arrays alone convert the same way.
        Bytes arrays(hvcc.begin() + 22, hvcc.end());
        arrays.resize(arrays.size() * 2);
        // Taken from the record and not from arrays.size(), which has just been doubled to make
        // room and now counts padding as well.
        uint32_t arraysLength = static_cast<uint32_t>(hvcc.size() - 22);
        ASSERT_EQ(HMXUtil_ConvH265InfoToStartCode(arrays.data(), &arraysLength,
                                                  static_cast<uint32_t>(arrays.size())),
                  0);
        EXPECT_EQ(Bytes(arrays.begin(), arrays.begin() + arraysLength), startCoded);

        // Parameter sets found by type in any order; the sizes as ffprobe's.
        std::vector<Bytes> reversed(units.rbegin(), units.rend());
        Bytes shuffled;
        // Puts the units in reverse order, so the PPS and SPS now come before the VPS they refer
        // to.
        for (const Bytes &u : reversed) {
            shuffled.insert(shuffled.end(), {0, 0, 0, 1});
            shuffled.insert(shuffled.end(), u.begin(), u.end());
        }
        for (const Bytes *data : {&startCoded, &shuffled}) {
            HMXHevcParam param;
            std::memset(&param, 0, sizeof(param));
            ASSERT_EQ(UtilConvH265InfoFromStartCode(data->data(), static_cast<uint32_t>(data->size()),
                                                    &param),
                      0);
            // These must be assertions: the type checks below read through the three pointers.
            ASSERT_NE(param.vps, nullptr);
            ASSERT_NE(param.sps, nullptr);
            ASSERT_NE(param.pps, nullptr);
            // The HEVC type is in bits 1 to 6 of the first header byte: 32 for a VPS, 33 for an
            // SPS, 34 for a PPS.
            EXPECT_EQ((param.vps[0] >> 1) & 0x3F, 32);
            EXPECT_EQ((param.sps[0] >> 1) & 0x3F, 33);
            EXPECT_EQ((param.pps[0] >> 1) & 0x3F, 34);
            // The coded size, before the conformance window that makes
            // ffprobe's size: as ffmpeg's header trace prints it.
            std::map<std::string, int64_t> &fields = s_fields[name];
            EXPECT_EQ(param.pic_width_in_luma_samples, fields["pic_width_in_luma_samples"]);
            EXPECT_EQ(param.pic_height_in_luma_samples, fields["pic_height_in_luma_samples"]);
            // Window offsets count chroma samples, which are two luma samples each in 4:2:0, so an
            // offset of 4 takes off 8. Left and top offsets are not considered. A field that the
            // trace did not print reads as 0 from the map, so a stream without a window subtracts
            // nothing.
            EXPECT_EQ(param.pic_width_in_luma_samples - 2 * fields["conf_win_right_offset"], v->width);
            EXPECT_EQ(param.pic_height_in_luma_samples - 2 * fields["conf_win_bottom_offset"], v->height);
            EXPECT_EQ(param.vps_max_sub_layers_minus1, fields["vps_max_sub_layers_minus1"]);
            EXPECT_EQ(param.sps_seq_parameter_set_id, fields["sps_seq_parameter_set_id"]);
            EXPECT_EQ(param.spsPtl.general_profile_idc, info.profile);
            EXPECT_EQ(param.spsPtl.general_level_idc, info.level);
            EXPECT_EQ(param.vpsPtl.general_level_idc, info.level);
            // 1 is 4:2:0. It holds for the 10-bit clip too, as its pixel format differs in depth
            // and not in chroma sampling.
            EXPECT_EQ(param.chroma_format_idc, 1);
        }

        // Back to length-prefixed units: the arrays' units in order.
        Bytes out(hvcc.size());
        uint32_t outLength = 0;
        // The capacity is the record's own size, and that is enough: the output has the same units
        // with the same 16-bit lengths, without the header and array bytes.
        ASSERT_GT(HMXUtil_ConvH26xExtraDataFromStartCode(startCoded.data(), length, out.data(),
                                                         &outLength, static_cast<uint32_t>(out.size())),
                  0);
        Bytes expect;
        for (const Bytes &u : units) {
            expect.push_back(static_cast<uint8_t>(u.size() >> 8));
            expect.push_back(static_cast<uint8_t>(u.size()));
            expect.insert(expect.end(), u.begin(), u.end());
        }
        EXPECT_EQ(Bytes(out.begin(), out.begin() + outLength), expect);
    }
}

// The H.265 clips go through the functions named after H.264. That works because the conversion
// swaps 4-byte lengths and start codes and does not depend on the unit type.
TEST_F(FfmpegVideoTest, FramesRoundTrip)
{
    for (const char *name : {"h264_1080p", "h264_cqm", "h265", "h265_noinfo"}) {
        SCOPED_TRACE(name);
        const hmxtest::ProbeInfo &probe = Probe(name);
        std::vector<hmxtest::ProbePacket> packets = probe.packetsOf(probe.stream("video")->index);
        ASSERT_EQ(packets.size(), 3u);
        for (const hmxtest::ProbePacket &p : packets) {
            // The packet bytes must have been loaded in full, or the length walk would end inside
            // a unit.
            ASSERT_EQ(static_cast<int64_t>(p.data.size()), p.size);
            Bytes frame = p.data;
            ASSERT_EQ(UtilConvH264FrameToStartCode(frame.data(), static_cast<uint32_t>(frame.size())), 0);
            EXPECT_EQ(frame[0] | frame[1] | frame[2], 0);
            EXPECT_EQ(frame[3], 1);
            // Lengths are found again by searching for start codes. Emulation prevention keeps
            // that pattern out of the units, so the result must equal the packet byte for byte.
            ASSERT_EQ(UtilConvH264FrameFromStartCode(frame.data(), static_cast<uint32_t>(frame.size())), 0);
            EXPECT_EQ(frame, p.data);
        }
    }
}

TEST_F(FfmpegVideoTest, Mpeg4AndMpeg12MatchFfprobe)
{
    for (const char *name : {"mpeg4", "mpeg4_avi"}) {
        SCOPED_TRACE(name);
        const hmxtest::ProbeStream *v = Probe(name).stream("video");
        ASSERT_NE(v, nullptr);
        ASSERT_FALSE(v->extradata.empty());
        // Both codes must lead to the MPEG-4 parser, whichever container the configuration came
        // from.
        for (uint32_t codec : {HMX_MKTAG('M', 'P', '4', 'V'), HMX_MKTAG('X', 'V', 'I', 'D')}) {
            HMXVideoStreamInfo info;
            std::memset(&info, 0, sizeof(info));
            info.codec = codec;
            ASSERT_EQ(HMXUtil_GetVideoInfo(v->extradata.data(),
                                           static_cast<uint32_t>(v->extradata.size()), &info),
                      1);
            EXPECT_EQ(static_cast<int>(info.width), v->width);
            EXPECT_EQ(static_cast<int>(info.height), v->height);
        }
        HMXMpeg4Vol vol;
        ASSERT_EQ(UtilGetMPEG4Info(v->extradata.data(), static_cast<uint32_t>(v->extradata.size()),
                                   nullptr, &vol),
                  1);
        EXPECT_EQ(vol.timeIncrementResolution, 25u); // the clip's frame rate
        const hmxtest::ProbeInfo &probe = Probe(name);
        // The bit count from the VOL tells VopCheckCoded how wide the time increment is. With a
        // wrong width it would take another bit for the coded flag. The frames of these clips must
        // all count as coded.
        for (const hmxtest::ProbePacket &p : probe.packetsOf(v->index))
            EXPECT_EQ(VopCheckCoded(p.data.data(), static_cast<uint32_t>(p.data.size()),
                                    static_cast<int>(vol.timeIncrementBits)),
                      1);
    }

    const struct {
        const char *name;
        uint32_t frameRate;
    } mpeg12[] = {{"mpeg2", 25000}, {"mpeg2_ntsc", 29970}, {"mpeg1", 23975}};
    for (const auto &m : mpeg12) {
        SCOPED_TRACE(m.name);
        const hmxtest::ProbeStream *v = Probe(m.name).stream("video");
        ASSERT_NE(v, nullptr);
        // These are raw streams, so the parser gets the whole file and has to find the sequence
        // header in it.
        Bytes file = hmxtest::ReadFileBytes(s_paths[m.name]);
        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.codec = HMX_MKTAG('M', 'P', 'E', 'G');
        ASSERT_EQ(HMXUtil_GetVideoInfo(file.data(), static_cast<uint32_t>(file.size()), &info), 1);
        EXPECT_EQ(static_cast<int>(info.width), v->width);
        EXPECT_EQ(static_cast<int>(info.height), v->height);
        EXPECT_EQ(info.frameRate, m.frameRate);
        // Both sides are cut to hundredths, because the last digit of the parser's value differs
        // from the exact rate. For mpeg1, 23975 / 10 is 2397, and 24000 * 100 / 1001 = 2397.6 is
        // cut to 2397 as well.
        EXPECT_EQ(static_cast<int64_t>(info.frameRate) / 10,
                  v->rFrameRate.num * 100 / v->rFrameRate.den);
        EXPECT_GT(info.bitRate, 0u);
    }
}

} // namespace

namespace {

// Every prefix of a real configuration: a cut record is refused (hvcC) or
// converted only as far as it is whole, and nothing reads past its end.
TEST_F(FfmpegVideoTest, CutRealConfigurations)
{
    for (const char *name : {"h264_444", "h264_cqm", "h265", "h265_noinfo"}) {
        SCOPED_TRACE(name);
        const hmxtest::ProbeStream *v = Probe(name).stream("video");
        ASSERT_NE(v, nullptr);
        // Picks the record form, the codec code and the converter from the fixture name.
        bool hevc = std::string(name).rfind("h265", 0) == 0;
        const Bytes &full = v->extradata;
        for (size_t n = 0; n <= full.size(); n++) {
            // A copy of exactly n bytes, so that a memory checker can see a read past the cut.
            Bytes cut(full.begin(), full.begin() + n);
            uint32_t size = static_cast<uint32_t>(n);
            HMXVideoStreamInfo info;
            std::memset(&info, 0, sizeof(info));
            info.codec = hevc ? HMX_MKTAG('h', 'v', 'c', '1') : HMX_MKTAG('a', 'v', 'c', '1');
            int described = HMXUtil_GetVideoInfo(cut.data(), size, &info);
            if (hevc) {
                // An hvcC must be whole to be described. There is no such check for avcC, because
                // a cut in its extension bytes leaves both parameter sets complete.
                ASSERT_EQ(described, n == full.size() ? 1 : 0) << n;
            }
            Bytes buffer = cut;
            // The capacity is the cut size, so a result that needs more room than the input counts
            // as an error here.
            uint32_t length = size;
            int32_t r = hevc ? HMXUtil_ConvHEVCInfoToStartCode(buffer.data(), &length, size)
                             : HMXUtil_ConvH264InfoToStartCode(buffer.data(), &length, size);
            if (r < 0) {
                // A refused record must come back unchanged, even if the cut falls in the last
                // unit after the earlier ones were found good.
                ASSERT_EQ(buffer, cut) << n;
            } else {
                // For hvcC, success is allowed at full length alone. A cut avcC may still convert.
                ASSERT_FALSE(hevc && n < full.size()) << n;
            }
        }
    }
}

} // namespace
