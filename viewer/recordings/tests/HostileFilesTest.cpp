// Damaged recordings in the recording list with the real controller and
// libvlc on a private X server.  Recordings that ffmpeg and our own writer
// make are cut, flipped, given impossible sizes and grown past 4 GiB (a
// hole, so nothing large is written) at test time; every
// case loads the whole folder of one source's damaged copies into the list
// and opens one of them.  Each must play or be refused (reported
// unplayable, which the list and the log note), within five seconds of
// the open delay, with the event loop never held up for a second, and a
// recording that plays must be left to play on to its end or stopped
// without a crash.  The line "hostile: ..." of each case says what the
// program did.

#include "ControllerTestSupport.h"
#include "KivFileListItem.h"
#include "ListPlayerWindow.h"
#include "MessageCatcher.h"
#include "PlayerInterface.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"

#include "hmx_reader.h"
#include "hmx_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace ControllerTestSupport;
using Bytes = std::vector<std::uint8_t>;

Bytes readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

bool writeAll(const QString& path, const Bytes& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Our writer's copy of a recording read through the reader front: every
// frame of every stream, stream after stream.  Empty on success.
std::string rewrite(const QString& from, const QString& to, std::uint32_t format)
{
    const QByteArray in = from.toUtf8(), out = to.toUtf8();
    HMXReaderParam rp{};
    rp.path = in.constData();
    HMXReader* reader = nullptr;
    if (HMXReaderOpen(&reader, &rp) < 0)
        return "cannot open " + in.toStdString();
    static HMXMediaInfo info;
    info = HMXMediaInfo{};
    std::string error;
    HMXWriterParam wp{};
    wp.format = format;
    wp.path = out.constData();
    HMXWriter* writer = nullptr;
    if (HMXReaderGetInfo(reader, &info) < 0)
        error = "no description";
    else if (HMXWriterOpen(&writer, &wp) < 0 || HMXWriterSetInfo(writer, &info, 0) < 0)
        error = "the writer refuses the description";
    std::vector<std::uint8_t> buffer(HMX_VIDEO_MAX_FRAME);
    const std::uint32_t counts[3] = {info.videoCount, info.audioCount, info.textCount};
    const std::uint32_t media[3] = {HMX_MEDIA_VIDEO, HMX_MEDIA_AUDIO, HMX_MEDIA_TEXT};
    // Frames in time order across streams, as a camera writes them.
    for (std::uint64_t until = 250; error.empty() && until <= 60000; until += 250) {
        for (int m = 0; m < 3 && error.empty(); ++m) {
            for (std::uint32_t i = 0; i < counts[m] && error.empty(); ++i) {
                for (;;) {
                    HMXMediaFrame frame{};
                    frame.media = media[m];
                    frame.index = i;
                    frame.buffer = buffer.data();
                    frame.bufferSize = std::uint32_t(buffer.size());
                    // Peek at the next time stamp by reading; frames past
                    // `until` wait for the next round.
                    if (HMXReaderReadFrame(reader, &frame) < 0)
                        break;
                    if (HMXWriterWrite(writer, &frame) < 0)
                        error = "a write failed";
                    if (frame.cts >= until || !error.empty())
                        break;
                }
            }
        }
    }
    if (writer && HMXWriterClose(writer) < 0 && error.empty())
        error = "the close failed";
    HMXReaderClose(reader);
    return error;
}

// Sets the 32-bit field at offset `field` after every occurrence of tag.
void patchAfter(Bytes& b, const char* tag, std::size_t field, std::uint32_t value, bool bigEndian)
{
    const std::size_t n = std::strlen(tag);
    for (std::size_t at = 0; at + n + field + 4 <= b.size(); ++at) {
        if (std::memcmp(b.data() + at, tag, n) != 0)
            continue;
        std::uint8_t* p = b.data() + at + n + field;
        for (int k = 0; k < 4; ++k)
            p[k] = std::uint8_t(value >> (bigEndian ? 24 - 8 * k : 8 * k));
    }
}

// Random bytes at random places of [from, to), the same on every run.
void mutate(Bytes& b, std::size_t from, std::size_t to, int count, std::uint32_t seed)
{
    std::uint32_t x = seed;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int k = 0; k < count && to > from; ++k) {
        const std::size_t at = from + next() % (to - from);
        b[at] = std::uint8_t(next() >> 24);
    }
}

struct Damage
{
    const char* name;
    std::function<void(Bytes&, bool mp4)> apply;
    qint64 growTo = 0;  // then made this long with a hole of zeros (sparse)
};

const Damage kDamages[] = {
    {"cut_to_half", [](Bytes& b, bool) { b.resize(b.size() / 2); }},
    {"cut_to_4k", [](Bytes& b, bool) { b.resize(std::min<std::size_t>(b.size(), 4096)); }},
    {"cut_to_100_bytes", [](Bytes& b, bool) { b.resize(100); }},
    {"empty", [](Bytes& b, bool) { b.clear(); }},
    // MP4 from ffmpeg: the moov at the end; AVI: the idx1.
    {"last_kb_cut", [](Bytes& b, bool) { b.resize(b.size() - 1024); }},
    {"flipped_bytes",
     [](Bytes& b, bool) {
         for (std::size_t i = b.size() / 4; i < b.size() * 3 / 4; i += 61)
             b[i] ^= 0xA5;
     }},
    {"zeroed_head", [](Bytes& b, bool) { std::fill(b.begin(), b.begin() + 4096, 0); }},
    // The first box's or the RIFF's size says 4 GiB.
    {"huge_outer_size",
     [](Bytes& b, bool mp4) {
         for (int k = 0; k < 4; ++k)
             b[(mp4 ? 0 : 4) + k] = 0xFF;
     }},
    // Every sample table claims 2^31 entries; AVI: every stream header
    // claims 2^31 frames and the index 4 GiB.
    {"huge_counts",
     [](Bytes& b, bool mp4) {
         if (mp4) {
             for (const char* table : {"stsz", "stco", "stts", "stsc", "stss", "co64", "ctts"})
                 patchAfter(b, table, std::strcmp(table, "stsz") == 0 ? 8 : 4, 0x7FFFFFF0u, true);
         } else {
             patchAfter(b, "strh", 36, 0x7FFFFFF0u, false);
             patchAfter(b, "idx1", 0, 0xFFFFFFF0u, false);
         }
     }},
    // Every frame claims nearly 4 GiB: MP4 sample sizes, AVI chunk sizes.
    {"huge_frames",
     [](Bytes& b, bool mp4) {
         if (mp4) {
             patchAfter(b, "stsz", 4, 0, true);  // one size for all samples
             patchAfter(b, "stsz", 8, 0xFFFFFF00u, true);
         } else {
             for (const char* chunk : {"00dc", "01dc", "02dc", "01wb", "03wb", "01tx", "03tx"})
                 patchAfter(b, chunk, 0, 0xFFFFFF00u, false);
         }
     }},
    // As a fuzzer mutates: the headers at the start, the index and tables
    // at the end.
    {"mutated_head", [](Bytes& b, bool) { mutate(b, 0, std::min<std::size_t>(b.size(), 8192), 24, 7); }},
    {"mutated_tail", [](Bytes& b, bool) { mutate(b, b.size() > 8192 ? b.size() - 8192 : 0, b.size(), 24, 11); }},
    // Zeros after the recording up to 5 GiB, past what the file layer opens.
    {"zeros_past_4g", [](Bytes&, bool) {}, qint64(5) << 30},
};

struct Source
{
    const char* name;
    const char* base;    // the test recording it starts from
    std::uint32_t rewriteAs;  // 0: as ffmpeg made it; else our writer's copy
    bool mp4;
};

const Source kSources[] = {
    {"ffmpeg_mp4", "camera3.mp4", 0, true},
    {"ffmpeg_avi", "camera3.avi", 0, false},
    {"writer_mp4", "camera.mp4", HMX_WRITER_MP4, true},
    {"writer_avi", "camera3.mp4", HMX_WRITER_AVI, false},
};

struct Case
{
    const Source* source;
    int damage;
};

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const Source& s : kSources)
        for (int d = 0; d < int(std::size(kDamages)); ++d)
            cases.push_back({&s, d});
    return cases;
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.source->name << "_" << kDamages[c.damage].name;
}

// Camera names, one per damage, in damage order.
QString cameraName(int damage, bool mp4)
{
    return QStringLiteral("20230415_0901%1_INF_1.%2").arg(damage, 2, 10, QLatin1Char('0')).arg(mp4 ? "mp4" : "avi");
}

// Counts how long the event loop was kept from running, in 10 ms ticks.
class StallWatch
{
public:
    StallWatch()
    {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.restart());
        });
        timer.start(10);
    }
    qint64 longest = 0;

private:
    QElapsedTimer clock;
    QTimer timer;
};

class HostileFiles : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        resetShared();
        ViewerTestEnv::clearLog();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(ui.open(QStringLiteral("hostile files")));
        list = ui.list;
        ctrl = ui.ctrl;
        QObject::connect(ctrl, &PlayerInterface::onSendUnplayable, list, &KivFileListItem::onSetUnplayable);
        QObject::connect(ctrl, &PlayerInterface::onSendFileAllDelete, list, &KivFileListItem::onDeleteAllFileAtList);
    }

    void TearDown() override
    {
        ui.window.reset();
        resetShared();
    }

    // The source's damaged copies, one per damage, under camera names.
    QStringList makeFolder(const Source& source)
    {
        QString base = recording(source.base);
        if (base.isEmpty())
            return {};
        if (source.rewriteAs) {
            const QString copy = QDir(folder.path()).filePath(QStringLiteral("rewritten"));
            const std::string error = rewrite(base, copy, source.rewriteAs);
            EXPECT_EQ(error, "");
            if (!error.empty())
                return {};
            base = copy;
        }
        const Bytes whole = readAll(base);
        EXPECT_GT(whole.size(), 8192u);
        QStringList paths;
        for (int d = 0; d < int(std::size(kDamages)); ++d) {
            Bytes bytes = whole;
            kDamages[d].apply(bytes, source.mp4);
            paths << folder.filePath(cameraName(d, source.mp4));
            EXPECT_TRUE(writeAll(paths.last(), bytes));
            if (kDamages[d].growTo)
                EXPECT_TRUE(QFile::resize(paths.last(), kDamages[d].growTo));
        }
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("rewritten")));
        return paths;
    }

    QTemporaryDir folder;
    ListPlayerWindow ui;
    KivFileListItem* list = nullptr;
    PlayerInterface* ctrl = nullptr;
    MessageCatcher messages;
};

TEST_P(HostileFiles, PlaysOrIsRefusedWithoutCrashOrHang)
{
    const Case c = GetParam();
    const QStringList paths = makeFolder(*c.source);
    ASSERT_EQ(paths.size(), int(std::size(kDamages)));

    // The whole folder loads, and the play times of all its recordings are read.
    StallWatch stalls;
    list->onLoadItem(paths);
    ASSERT_EQ(list->rowCount(), paths.size());
    EXPECT_TRUE(waitUntil([] { return !ViewerTestEnv::logLines().filter("getFileTime elapsed time").isEmpty(); }, 5000))
        << "the play times of damaged recordings are still being read";

    // Open this case's recording as a double click does.
    QSignalSpy shown(ctrl, &PlayerInterface::onSetPlayData);
    QSignalSpy refused(ctrl, &PlayerInterface::onSendUnplayable);
    list->selectRow(c.damage);
    list->onPlayItemSet();
    ASSERT_EQ(PlayerInterface::playInfo.fileInfo.filePath, paths[c.damage]);
    QElapsedTimer clock;
    clock.start();
    ctrl->checkFileReady();
    const bool answered = waitUntil([&] { return shown.count() > 0 || refused.count() > 0; }, 5300);
    const qint64 answerMs = clock.elapsed();
    const QString playTime = list->item(c.damage, 2) ? list->item(c.damage, 2)->text() : QString();
    const char* outcome = shown.count() ? "plays" : refused.count() ? "refused" : "no answer";
    std::printf("hostile: %s %s: %s after %lld ms (list time \"%s\", %d channel(s))\n", c.source->name,
                kDamages[c.damage].name, outcome, static_cast<long long>(answerMs), qPrintable(playTime),
                PlayerInterface::viewInfo.channelCount);
    EXPECT_TRUE(answered) << "neither shown nor refused within 5 s of the open delay";

    if (refused.count()) {
        EXPECT_EQ(refused.at(0).at(0).toString(), paths[c.damage]);
        EXPECT_EQ(ViewerTestEnv::logLines().filter(cameraName(c.damage, c.source->mp4) + " could not be played").size(), 1);
    } else if (shown.count()) {
        // Played on to its end (a few seconds at most), or stopped.
        const bool ended = waitUntil([] { return PlayerInterface::playInfo.state != PlayState::Playing; }, 8000);
        if (!ended)
            ctrl->onStop(3);
    }
    // Nothing plays afterwards: a refused recording leaves the controller
    // ready for the next one, a stopped one idle.
    ctrl->onStop(3);
    EXPECT_TRUE(waitUntil(
        [] {
            return VLCComponent::currentState != int(EngineState::Playing)
                && PlayerInterface::playInfo.state != PlayState::Playing;
        },
        5000));
    std::printf("hostile: %s %s: longest stall of the event loop %lld ms\n", c.source->name,
                kDamages[c.damage].name, static_cast<long long>(stalls.longest));
    EXPECT_LT(stalls.longest, 1000) << "the event loop was held up";
    EXPECT_EQ(list->rowCount(), paths.size()) << "the list keeps every damaged recording";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Damaged, HostileFiles, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.source->name) + "_" + kDamages[i.param.damage].name;
                         });

}  // namespace
