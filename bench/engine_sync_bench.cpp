// How quickly the playback engine shows a three-channel recording and how
// far apart its channels play, measured on a real X server with real libvlc
// (run it through bench/engine_sync_bench.sh).  The recordings carry their
// frame number as a code in the picture (viewer/playback/tests/EngineFixtures.h),
// so the channels can be compared from what is on the screen and from
// snapshots, without OCR.
//
//   engine_sync_bench [--seconds N] [--starts N] [--layout mp4|avi|siblings]...

#include "EngineFixtures.h"
#include "VLCComponent.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using enginetest::Reading;

constexpr double kFrameMs = 1000.0 / enginetest::kFps;

struct Bench
{
    QWidget window;
    std::array<QWidget*, 3> surfaces{};
    VLCComponent* engine = nullptr;
    bool playNow = false;

    Bench()
    {
        window.setGeometry(0, 0, 1500, 300);
        for (int i = 0; i < 3; ++i) {
            QWidget* surface = new QWidget(&window);
            surface->setGeometry(10 + i * 490, 10, 480, 270);
            surfaces[i] = new QWidget(surface);
            surfaces[i]->setGeometry(0, 0, 480, 270);
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window was not shown\n");
        engine = new VLCComponent;
        for (int i = 0; i < 3; ++i)
            engine->SetVideoWindow(i, surfaces[i]);
        QObject::connect(engine, &VLCComponent::send_playNow, &window, [this] { playNow = true; });
    }
    ~Bench() { delete engine; }

    // One grab of the window's part of the screen: the three surfaces at one instant.
    std::array<Reading, 3> read()
    {
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, origin.x(), origin.y(), window.width(), window.height())
                                .toImage();
        std::array<Reading, 3> out;
        for (int i = 0; i < 3; ++i) {
            const QRect area(surfaces[i]->mapTo(&window, QPoint(0, 0)), surfaces[i]->size());
            out[i] = enginetest::readPicture(shot, area);
        }
        return out;
    }

    void stop()
    {
        engine->Stop(StopReason::NewFile);
        VLCComponent::waitForStopped();
        QTest::qWait(50);
    }

    bool start(const QString& path, int channels, double lengthMs)
    {
        playNow = false;
        const QByteArray file = path.toUtf8();
        engine->CheckMp4(file.constData());
        engine->SetFile(file.constData(), channels, lengthMs);
        return engine->Play() == 0;
    }
};

struct Stats
{
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double mean() const
    {
        double sum = 0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0 : sum / values.size();
    }
    double percentile(double p) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * (sorted.size() - 1) + 0.5))];
    }
    double maxAbs() const
    {
        double m = 0;
        for (double v : values)
            m = std::max(m, std::abs(v));
        return m;
    }
    int countApart(double frames) const
    {
        int n = 0;
        for (double v : values)
            n += std::abs(v) >= frames;
        return n;
    }
    double shareZero() const
    {
        int zero = 0;
        for (double v : values)
            zero += v == 0;
        return values.empty() ? 0 : 100.0 * zero / values.size();
    }
};

// Snapshots of the three players taken by three threads at once; each
// player writes the next picture it shows.
std::array<int, 3> snapshotFrames(VLCComponent* engine, const QString& folder)
{
    std::array<int, 3> frames{-1, -1, -1};
    std::array<QString, 3> files;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        files[i] = folder + QStringLiteral("/bench-%1.png").arg(i);
        QFile::remove(files[i]);
        threads.emplace_back([engine, i, file = QFile::encodeName(files[i])] {
            libvlc_video_take_snapshot(engine->playerAt(i), 0, file.constData(), 640, 360);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 3; ++i)
        frames[i] = enginetest::readPicture(QImage(files[i])).frame;
    return frames;
}

void measure(Bench& bench, const char* name, const QString& path, int channels, int seconds,
             int starts, const QString& scratch)
{
    std::printf("\n== %s: %s\n", name, qPrintable(QFileInfo(path).fileName()));

    // Open to picture: SetFile + Play until send_playNow, and until every
    // surface shows its own channel with a readable frame code.
    Stats toPlayNow, toAllThree;
    for (int run = 0; run < starts; ++run) {
        QElapsedTimer clock;
        clock.start();
        bench.start(path, channels, seconds * 1000.0);
        qint64 playNowAt = -1, allAt = -1;
        while (clock.elapsed() < 10000 && allAt < 0) {
            QCoreApplication::processEvents();
            if (bench.playNow && playNowAt < 0)
                playNowAt = clock.elapsed();
            // The surfaces keep the last picture of the run before, which
            // was stopped well past its first second.
            const auto r = bench.read();
            bool fresh = bench.playNow;
            for (int i = 0; i < 3; ++i)
                fresh = fresh && r[i].valid() && r[i].channel == i + 1 && r[i].frame < enginetest::kFps;
            if (fresh)
                allAt = clock.elapsed();
        }
        QTest::qWait(1500);
        toPlayNow.add(double(playNowAt));
        toAllThree.add(double(allAt));
        if (run + 1 < starts)
            bench.stop();
    }
    std::printf("open to send_playNow:            mean %6.0f ms  median %6.0f  max %6.0f  (%d starts)\n",
                toPlayNow.mean(), toPlayNow.percentile(0.5), toPlayNow.percentile(1), starts);
    std::printf("open to all three pictures:      mean %6.0f ms  median %6.0f  max %6.0f\n",
                toAllThree.mean(), toAllThree.percentile(0.5), toAllThree.percentile(1));

    // Let the start settle, then watch the whole recording.
    QTest::qWait(1000);
    Stats screen[2], engineTimes[2], snaps[2];
    int grabs = 0, unreadable = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 nextSnap = 2000;
    const qint64 watchMs = (seconds - 3) * 1000;
    while (clock.elapsed() < watchMs) {
        const auto r = bench.read();
        ++grabs;
        if (r[0].frame >= 0 && r[1].frame >= 0 && r[2].frame >= 0) {
            screen[0].add(r[1].frame - r[0].frame);
            screen[1].add(r[2].frame - r[0].frame);
        } else {
            ++unreadable;
        }
        const double t0 = libvlc_media_player_get_time(bench.engine->playerAt(0));
        engineTimes[0].add(libvlc_media_player_get_time(bench.engine->playerAt(1)) - t0);
        engineTimes[1].add(libvlc_media_player_get_time(bench.engine->playerAt(2)) - t0);
        if (clock.elapsed() >= nextSnap) {
            nextSnap += 2000;
            const auto f = snapshotFrames(bench.engine, scratch);
            if (f[0] >= 0 && f[1] >= 0 && f[2] >= 0) {
                snaps[0].add(f[1] - f[0]);
                snaps[1].add(f[2] - f[0]);
            }
        }
        QTest::qWait(15);
    }
    std::printf("watched %lld s from the start: %d screen grabs (%d unreadable), %zu snapshot triples\n",
                (long long)(watchMs / 1000), grabs, unreadable, snaps[0].values.size());
    for (int k = 0; k < 2; ++k) {
        const int ch = k + 2;
        std::printf("channel %d - channel 1, screen (frames):   mean %+5.2f (= %+5.1f ms)  "
                    "equal in %5.1f%%  max |%g|, 2 or more apart in %d grabs\n",
                    ch, screen[k].mean(), screen[k].mean() * kFrameMs, screen[k].shareZero(),
                    screen[k].maxAbs(), screen[k].countApart(2));
        std::printf("channel %d - channel 1, snapshots (frames): mean %+5.2f  equal in %5.1f%%  max |%g|\n",
                    ch, snaps[k].mean(), snaps[k].shareZero(), snaps[k].maxAbs());
        std::printf("channel %d - channel 1, engine time (ms):  mean %+6.1f  median %+6.0f  max |%g|\n",
                    ch, engineTimes[k].mean(), engineTimes[k].percentile(0.5), engineTimes[k].maxAbs());
    }

    // Jumps while playing, to times between key frames: how long until all
    // three surfaces show the new place, and how far apart they play after.
    Stats latency, afterJump[2];
    for (int k = 0; k < 5; ++k) {
        const int target = 2345 + k * 3100;
        const int targetFrame = int(target / kFrameMs);
        QElapsedTimer jump;
        jump.start();
        bench.engine->Seek(target);
        qint64 shownAt = -1;
        while (jump.elapsed() < 5000 && shownAt < 0) {
            const auto r = bench.read();
            bool there = true;
            for (const Reading& x : r)
                there = there && x.frame >= targetFrame && x.frame < targetFrame + enginetest::kFps;
            if (there)
                shownAt = jump.elapsed();
        }
        latency.add(double(shownAt));
        QTest::qWait(500);
        QElapsedTimer watch;
        watch.start();
        while (watch.elapsed() < 1500) {
            const auto r = bench.read();
            if (r[0].frame >= 0 && r[1].frame >= 0 && r[2].frame >= 0) {
                afterJump[0].add(r[1].frame - r[0].frame);
                afterJump[1].add(r[2].frame - r[0].frame);
            }
            QTest::qWait(15);
        }
    }
    std::printf("seek while playing to all three there: mean %6.0f ms  max %6.0f  (5 seeks)\n",
                latency.mean(), latency.percentile(1));
    for (int k = 0; k < 2; ++k) {
        std::printf("channel %d - channel 1 after the seeks (frames): mean %+5.2f (= %+5.1f ms)  "
                    "equal in %5.1f%%  max |%g|\n",
                    k + 2, afterJump[k].mean(), afterJump[k].mean() * kFrameMs,
                    afterJump[k].shareZero(), afterJump[k].maxAbs());
    }
    bench.stop();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"seconds", "length of the recordings", "s", "63"});
    parser.addOption({"starts", "opens timed per layout", "n", "5"});
    parser.addOption({"layout", "mp4, avi or siblings (repeatable)", "name"});
    parser.addOption({"hd", "1920 x 1080 recordings instead of 640 x 360"});
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();
    const int starts = std::max(1, parser.value("starts").toInt());
    const bool hd = parser.isSet("hd");
    QStringList layouts = parser.values("layout");
    if (layouts.isEmpty())
        layouts = QStringList{"mp4", "avi", "siblings"};

    QTemporaryDir scratch;
    QString error;
    std::printf("engine sync bench: %d s recordings, %s at %d fps, %d CPUs\n", seconds,
                hd ? "1920x1080" : "640x360", enginetest::kFps, QThread::idealThreadCount());
    Bench bench;
    for (const QString& layout : layouts) {
        QString path;
        int channels = 3;
        if (layout == "mp4") {
            path = enginetest::threeTrackMp4(seconds, &error, hd);
        } else if (layout == "avi") {
            path = enginetest::threeTrackAvi(seconds, &error, hd);
        } else if (layout == "siblings") {
            const QStringList files = enginetest::linkSiblings(scratch.path(), "20240101_101010_INF",
                                                               {1, 2, 3}, seconds, &error, hd);
            path = files.value(0);
            channels = 1;
        }
        if (path.isEmpty()) {
            std::fprintf(stderr, "no recording for %s: %s\n", qPrintable(layout), qPrintable(error));
            return 1;
        }
        measure(bench, qPrintable(layout), path, channels, seconds, starts, scratch.path());
    }
    return 0;
}
