/*
 * Builds small MP4 files with ffmpeg on demand and hands their paths to the tests. A name is
 * looked up in a fixed recipe table, the recipe becomes an ffmpeg command line, and the result
 * lands in one scratch directory that the subtitle inputs share. Finished paths and probe results
 * are kept in static maps for the life of the process, so a test must treat a fixture as read-only
 * and put altered copies under other names. Failures are reported through gtest at the point of
 * the request.
 */
#include "mp4_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "mp4_test_files.h"

namespace mp4test {

namespace {

// A key frame at least every 12 frames gives even a short clip several sync samples, and several
// fragments under frag_keyframe.
const std::vector<std::string> kX264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "12"};

// The first list is taken by value, so extending it leaves the caller's list, or a constant such
// as kX264, unchanged.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

hmxtest::ScratchDir &Scratch()
{
    static hmxtest::ScratchDir dir("mp4");
    return dir;
}

// Cues every 200 ms whose texts grow and shrink, so that sizes differ.
std::string WriteSubtitles(int track, double seconds)
{
    std::string path = Scratch().file("text" + std::to_string(track) + ".srt");
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return std::string();
    // Five cues fill one second, and a fraction of a cue is dropped.
    int cues = static_cast<int>(seconds * 5);
    for (int i = 0; i < cues; i++) {
        // Cue 4 runs from 800 to 1000 ms and prints as 00:00:00,800 --> 00:00:01,000. Minutes are
        // fixed at 00, so clips have to stay under a minute.
        int a = i * 200, b = a + 200;
        std::fprintf(f, "%d\n00:00:%02d,%03d --> 00:00:%02d,%03d\nT%d G%d %s\n\n", i + 1, a / 1000,
                     a % 1000, b / 1000, b % 1000, track, i, std::string(1 + i % 7, 'x').c_str());
    }
    std::fclose(f);
    return path;
}

// The camera's text tracks: handler "tvxt" and sample entry "mp4s" where
// ffmpeg writes "sbtl" and "tx3g".
bool MakeCameraText(const std::string &path)
{
    Mp4Edit e(hmxtest::ReadFileBytes(path));
    for (const BoxRef &h : e.All("hdlr")) {
        // The handler type follows 4 bytes of version and flags and 4 reserved bytes. Comparing it
        // first leaves video and audio handlers alone. Both patches swap four bytes for four, so
        // no box size or chunk offset moves.
        if (std::string(reinterpret_cast<const char *>(&e.bytes[h.payload() + 8]), 4) == "sbtl")
            std::copy_n("tvxt", 4, &e.bytes[h.payload() + 8]);
    }
    for (const BoxRef &t : e.All("tx3g"))
        std::copy_n("mp4s", 4, &e.bytes[t.start + 4]);
    return hmxtest::WriteFileBytes(path, e.bytes);
}

// Returns an empty string on success, otherwise the error text.
std::string Make(const FixtureRecipe &s, const std::string &path)
{
    static const char *kSizes[] = {"160x120", "176x144", "128x96"};
    std::vector<std::string> args;
    for (int v = 0; v < s.videoTracks; v++)
        args = With(args, {"-f", "lavfi", "-i",
                           std::string("testsrc2=size=") + kSizes[v % 3] +
                               ":rate=" + std::to_string(s.rate)});
    if (s.audio)
        args = With(args, {"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000"});
    for (int t = 0; t < s.textTracks; t++) {
        std::string srt = WriteSubtitles(t, s.seconds);
        if (srt.empty())
            return "cannot write subtitles";
        args = With(args, {"-i", srt});
    }
    int inputs = s.videoTracks + (s.audio ? 1 : 0) + s.textTracks;
    // Each input holds one stream, so mapping inputs in order fixes the track order: video, then
    // audio, then text.
    for (int i = 0; i < inputs; i++)
        args = With(args, {"-map", std::to_string(i)});
    // The lavfi sources never end by themselves; this limit is what stops ffmpeg.
    args = With(args, {"-t", std::to_string(s.seconds)});
    if (s.hevc)
        args = With(args, {"-c:v", "libx265", "-pix_fmt", "yuv420p", "-x265-params",
                           "log-level=error:keyint=12"});
    else
        args = With(args, kX264);
    if (s.audio)
        args = With(args, {"-c:a", "aac", "-ac", "2"});
    if (s.textTracks)
        args = With(args, {"-c:s", "mov_text"});
    // Recipe options come after the defaults because ffmpeg lets the last one win: "mp3" replaces
    // aac with libmp3lame this way.
    args = With(args, s.output);
    args.push_back(path);
    std::string error = hmxtest::RunFfmpeg(args);
    if (error.empty() && s.textAsCamera && !MakeCameraText(path))
        error = "cannot patch the text tracks";
    return error;
}

} // namespace

const std::vector<FixtureRecipe> &FixtureRecipes()
{
    static const std::vector<FixtureRecipe> recipes = [] {
        std::vector<FixtureRecipe> v;
        v.push_back({"moov_end", {}});
        v.push_back({"faststart", {"-movflags", "+faststart"}});
        v.push_back({"frag", {"-movflags", "frag_keyframe"}});
        v.push_back({"frag_empty", {"-movflags", "frag_keyframe+empty_moov"}});
        v.push_back({"frag_dbm", {"-movflags", "frag_keyframe+empty_moov+default_base_moof"}});
        v.push_back({"frag_omit", {"-movflags", "frag_keyframe+empty_moov+omit_tfhd_offset"}});
        FixtureRecipe hvc1{"hvc1", {"-tag:v", "hvc1"}};
        hvc1.hevc = true;
        hvc1.audio = false;
        hvc1.rate = 25;
        hvc1.seconds = 1.0;
        v.push_back(hvc1);
        // Copied only after hvc1 is fully set up, so it inherits HEVC, no audio, 25 fps and one
        // second.
        FixtureRecipe hev1 = hvc1;
        hev1.name = "hev1";
        hev1.output = {"-tag:v", "hev1"};
        v.push_back(hev1);
        v.push_back({"mp3", {"-c:a", "libmp3lame"}});
        v.push_back({"slices", {"-x264-params", "slices=4"}});
        FixtureRecipe videoOnly{"video_only", {}};
        videoOnly.audio = false;
        v.push_back(videoOnly);
        FixtureRecipe textMov{"text_mov", {}};
        textMov.textTracks = 1;
        v.push_back(textMov);
        FixtureRecipe textCamera = textMov;
        textCamera.name = "text_camera";
        textCamera.textAsCamera = true;
        v.push_back(textCamera);
        FixtureRecipe camera{"camera", {}};
        camera.videoTracks = 3;
        camera.textTracks = 2;
        camera.textAsCamera = true;
        v.push_back(camera);
        return v;
    }();
    return recipes;
}

// The pointer stays valid because the recipe table is never changed once built.
const FixtureRecipe *FindRecipe(const std::string &name)
{
    for (const FixtureRecipe &s : FixtureRecipes())
        if (s.name == name)
            return &s;
    return nullptr;
}

std::string Fixture(const std::string &name)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    const FixtureRecipe *clip = FindRecipe(name);
    if (!clip) {
        ADD_FAILURE() << "no fixture " << name;
        return std::string();
    }
    std::string path = Scratch().file(name + ".mp4");
    std::string error = Make(*clip, path);
    if (!error.empty()) {
        ADD_FAILURE() << name << ": " << error;
        return std::string();
    }
    // Only a success is remembered; after a failure the next request runs ffmpeg again.
    made[name] = path;
    return path;
}

std::string ScratchPath(const std::string &name)
{
    return Scratch().file(name);
}

const hmxtest::ProbeInfo &ProbeOf(const std::string &path, bool data)
{
    static std::map<std::string, std::unique_ptr<hmxtest::ProbeInfo>> cache;
    // Probes with and without packet data are cached apart, so a caller asking for data never gets
    // a result lacking it. The contents of the file are not part of the key: a path rewritten
    // after its first probe still yields the old result.
    std::string key = path + (data ? "#data" : "");
    auto it = cache.find(key);
    if (it != cache.end())
        return *it->second;
    auto info = std::make_unique<hmxtest::ProbeInfo>();
    hmxtest::ProbeOptions options;
    options.packets = true;
    options.data = data;
    std::string error = hmxtest::Probe(path, options, info.get());
    if (!error.empty())
        ADD_FAILURE() << path << ": " << error;
    return *(cache[key] = std::move(info));
}

} // namespace mp4test
