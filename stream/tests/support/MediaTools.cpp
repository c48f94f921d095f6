#include "MediaTools.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <rapidjson/document.h>

extern char **environ;

namespace hmxtest {

namespace {

// Reads both pipes until the child closes them; polling both keeps a child
// that fills one pipe from blocking while we wait on the other.
void drain(int outFd, int errFd, std::string *out, std::string *err)
{
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string *sinks[2] = {out, err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
}

int64_t json_int(const rapidjson::Value &object, const char *key, int64_t fallback = 0)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return fallback;
    if (it->value.IsInt64())
        return it->value.GetInt64();
    if (it->value.IsNumber())
        return static_cast<int64_t>(it->value.GetDouble());
    if (it->value.IsString())
        return std::strtoll(it->value.GetString(), nullptr, 10);
    return fallback;
}

double json_double(const rapidjson::Value &object, const char *key)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return 0;
    if (it->value.IsNumber())
        return it->value.GetDouble();
    if (it->value.IsString())
        return std::strtod(it->value.GetString(), nullptr);
    return 0;
}

std::string json_string(const rapidjson::Value &object, const char *key)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString())
        return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

Rational json_rational(const rapidjson::Value &object, const char *key)
{
    Rational r;
    std::string text = json_string(object, key);
    size_t slash = text.find('/');
    if (slash != std::string::npos) {
        r.num = std::strtoll(text.c_str(), nullptr, 10);
        r.den = std::strtoll(text.c_str() + slash + 1, nullptr, 10);
    }
    return r;
}

ProbeStream read_stream(const rapidjson::Value &s)
{
    ProbeStream p;
    p.index = static_cast<int>(json_int(s, "index", -1));
    p.codecType = json_string(s, "codec_type");
    p.codecName = json_string(s, "codec_name");
    p.codecTag = json_string(s, "codec_tag_string");
    p.profile = json_string(s, "profile");
    p.pixFmt = json_string(s, "pix_fmt");
    p.width = static_cast<int>(json_int(s, "width"));
    p.height = static_cast<int>(json_int(s, "height"));
    p.level = static_cast<int>(json_int(s, "level"));
    p.refs = static_cast<int>(json_int(s, "refs"));
    p.sampleRate = static_cast<int>(json_int(s, "sample_rate"));
    p.channels = static_cast<int>(json_int(s, "channels"));
    p.bitRate = json_int(s, "bit_rate");
    p.nbFrames = json_int(s, "nb_frames");
    p.duration = json_double(s, "duration");
    p.timeBase = json_rational(s, "time_base");
    p.rFrameRate = json_rational(s, "r_frame_rate");
    p.avgFrameRate = json_rational(s, "avg_frame_rate");
    p.extradata = ParseHexDump(json_string(s, "extradata"));
    return p;
}

ProbePacket read_packet(const rapidjson::Value &s)
{
    ProbePacket p;
    p.streamIndex = static_cast<int>(json_int(s, "stream_index", -1));
    p.pts = json_int(s, "pts");
    p.dts = json_int(s, "dts");
    p.duration = json_int(s, "duration");
    p.size = json_int(s, "size");
    p.pos = json_int(s, "pos", -1);
    p.key = json_string(s, "flags").find('K') != std::string::npos;
    p.data = ParseHexDump(json_string(s, "data"));
    return p;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CommandResult RunCommand(const std::vector<std::string> &argv)
{
    CommandResult result;
    if (argv.empty())
        return result;
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        result.err = std::string("cannot run ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }
    drain(outPipe[0], errPipe[0], &result.out, &result.err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ScratchDir::ScratchDir(const std::string &tag)
{
    const char *root = std::getenv("HMX_TEST_TMP");
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / (tag + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()))
        m_path = name.data();
}

ScratchDir::~ScratchDir()
{
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::string RunFfmpeg(const std::vector<std::string> &args)
{
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
                                     "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = RunCommand(argv);
    if (r.exitCode == 0)
        return std::string();
    return "ffmpeg failed (" + std::to_string(r.exitCode) + "): " + r.err;
}

std::string MakeClip(const std::string &path, const ClipRecipe &clip)
{
    std::vector<std::string> args = {
        "-f", "lavfi", "-i",
        "testsrc2=size=" + clip.size + ":rate=" + std::to_string(clip.rate)};
    if (clip.audio) {
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000"});
        double seconds = static_cast<double>(clip.frames) / clip.rate;
        args.insert(args.end(), {"-t", std::to_string(seconds)});
    }
    args.insert(args.end(), {"-frames:v", std::to_string(clip.frames)});
    args.insert(args.end(), clip.outputArgs.begin(), clip.outputArgs.end());
    args.push_back(path);
    return RunFfmpeg(args);
}

const ProbeStream *ProbeInfo::stream(const std::string &type, int nth) const
{
    for (const ProbeStream &s : streams)
        if (s.codecType == type && nth-- == 0)
            return &s;
    return nullptr;
}

std::vector<ProbePacket> ProbeInfo::packetsOf(int streamIndex) const
{
    std::vector<ProbePacket> out;
    for (const ProbePacket &p : packets)
        if (p.streamIndex == streamIndex)
            out.push_back(p);
    return out;
}

std::string Probe(const std::string &path, const ProbeOptions &options, ProbeInfo *info)
{
    std::vector<std::string> argv = {"ffprobe", "-v", "error", "-show_format", "-show_streams"};
    if (options.packets)
        argv.push_back("-show_packets");
    if (options.data)
        argv.push_back("-show_data");
    argv.insert(argv.end(), {"-of", "json"});
    argv.insert(argv.end(), options.extraArgs.begin(), options.extraArgs.end());
    argv.push_back(path);
    CommandResult r = RunCommand(argv);
    if (r.exitCode != 0)
        return "ffprobe failed (" + std::to_string(r.exitCode) + "): " + r.err;
    rapidjson::Document doc;
    doc.Parse(r.out.c_str(), r.out.size());
    if (doc.HasParseError() || !doc.IsObject())
        return "ffprobe printed no JSON object";
    *info = ProbeInfo();
    auto streams = doc.FindMember("streams");
    if (streams != doc.MemberEnd() && streams->value.IsArray())
        for (const auto &s : streams->value.GetArray())
            info->streams.push_back(read_stream(s));
    auto packets = doc.FindMember("packets");
    if (packets != doc.MemberEnd() && packets->value.IsArray())
        for (const auto &p : packets->value.GetArray())
            info->packets.push_back(read_packet(p));
    auto format = doc.FindMember("format");
    if (format != doc.MemberEnd() && format->value.IsObject())
        info->duration = json_double(format->value, "duration");
    return std::string();
}

std::string TraceHeaders(const std::string &path, std::map<std::string, int64_t> *fields)
{
    CommandResult r = RunCommand({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "debug", "-i",
                                  path, "-map", "0:v:0", "-c", "copy", "-bsf:v", "trace_headers",
                                  "-f", "null", "-"});
    if (r.exitCode != 0)
        return "ffmpeg trace_headers failed (" + std::to_string(r.exitCode) + ")";
    fields->clear();
    // "[trace_headers @ 0x...] 145   pic_height_in_luma_samples   0001 = 1088"
    size_t pos = 0;
    while ((pos = r.err.find("[trace_headers @", pos)) != std::string::npos) {
        size_t end = r.err.find('\n', pos);
        std::string line = r.err.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? r.err.size() : end;
        size_t bracket = line.find(']');
        size_t equals = line.rfind(" = ");
        if (bracket == std::string::npos || equals == std::string::npos)
            continue;
        std::vector<std::string> words;
        size_t at = bracket + 1;
        while (at < equals) {
            while (at < equals && line[at] == ' ')
                at++;
            size_t stop = line.find(' ', at);
            if (stop == std::string::npos || stop > equals)
                stop = equals;
            if (stop > at)
                words.push_back(line.substr(at, stop - at));
            at = stop;
        }
        // position, name, bits
        if (words.size() != 3)
            continue;
        fields->emplace(words[1], std::strtoll(line.c_str() + equals + 3, nullptr, 10));
    }
    return fields->empty() ? "no header fields traced" : std::string();
}

std::vector<uint8_t> ParseHexDump(const std::string &dump)
{
    // Each line: 8 hex digits of offset, ": ", up to eight groups of four
    // hex digits separated by blanks, two blanks, then the text column.
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    while (pos < dump.size()) {
        size_t end = dump.find('\n', pos);
        if (end == std::string::npos)
            end = dump.size();
        std::string line = dump.substr(pos, end - pos);
        pos = end + 1;
        size_t colon = line.find(": ");
        if (colon != 8)
            continue;
        size_t at = colon + 2;
        size_t textStart = line.find("  ", at);
        std::string hex = line.substr(at, textStart == std::string::npos ? std::string::npos
                                                                          : textStart - at);
        int high = -1;
        for (char c : hex) {
            int d = hex_digit(c);
            if (d < 0)
                continue;
            if (high < 0) {
                high = d;
            } else {
                bytes.push_back(static_cast<uint8_t>(high << 4 | d));
                high = -1;
            }
        }
    }
    return bytes;
}

std::vector<uint8_t> ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int64_t ToMs(int64_t value, const Rational &timeBase)
{
    if (timeBase.den == 0)
        return 0;
    return value * 1000 * timeBase.num / timeBase.den;
}

int H264ProfileIdc(const std::string &name)
{
    static const std::map<std::string, int> kProfiles = {
        {"Baseline", 66},
        {"Constrained Baseline", 66},
        {"Main", 77},
        {"Extended", 88},
        {"High", 100},
        {"High 10", 110},
        {"High 10 Intra", 110},
        {"High 4:2:2", 122},
        {"High 4:2:2 Intra", 122},
        {"High 4:4:4", 144},
        {"High 4:4:4 Predictive", 244},
        {"High 4:4:4 Intra", 244},
        {"CAVLC 4:4:4", 44},
    };
    auto it = kProfiles.find(name);
    return it == kProfiles.end() ? -1 : it->second;
}

int HevcProfileIdc(const std::string &name)
{
    static const std::map<std::string, int> kProfiles = {
        {"Main", 1}, {"Main 10", 2}, {"Main Still Picture", 3}, {"Rext", 4},
        {"Main 4:4:4", 4}, {"Main 4:2:2 10", 4}, {"Main 4:4:4 10", 4},
    };
    auto it = kProfiles.find(name);
    return it == kProfiles.end() ? -1 : it->second;
}

} // namespace hmxtest
