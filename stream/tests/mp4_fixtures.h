// Recordings made by ffmpeg at test time, each made once per test process
// on first use, in a scratch folder that goes with the process.
#ifndef MP4_FIXTURES_H
#define MP4_FIXTURES_H

#include <string>
#include <vector>

#include "MediaTools.h"

namespace mp4test {

struct FixtureRecipe {
    std::string name;
    // ffmpeg arguments after the inputs: codecs and muxer flags.
    std::vector<std::string> output;
    bool audio = true;      // a 48 kHz sine
    bool hevc = false;      // libx265 instead of libx264
    int videoTracks = 1;
    int textTracks = 0;     // mov_text tracks from subtitle files
    bool textAsCamera = false; // hdlr "tvxt" and entry "mp4s", as the cameras write them
    int rate = 30;
    double seconds = 2.0;
};

const std::vector<FixtureRecipe> &FixtureRecipes();
const FixtureRecipe *FindRecipe(const std::string &name);

// The path of the named fixture, made on first use; fails the test (and
// returns an empty path) when ffmpeg cannot make it.
std::string Fixture(const std::string &name);

// A scratch folder for files a test makes itself.
std::string ScratchPath(const std::string &name);

// ffprobe's streams and packets of a file (cached per path).
const hmxtest::ProbeInfo &ProbeOf(const std::string &path, bool data = false);

} // namespace mp4test

#endif
