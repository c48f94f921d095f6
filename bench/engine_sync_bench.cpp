// How quickly the playback engine shows a three-channel recording and moves
// within it, how far apart its channels play, and what three channels cost
// in CPU and memory, measured on a real X server with real libvlc (run it
// through bench/engine_sync_bench.sh).  The recordings carry their frame
// number as a code in the picture (viewer/playback/tests/EngineFixtures.h),
// so the channels can be compared from what is on the screen and from
// snapshots, without OCR.
//
//   engine_sync_bench [--seconds N] [--starts N] [--layout mp4|avi|siblings]...
//                     [--hd] [--timeline] [--trace]

#include "DBG.h"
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

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using enginetest::Reading;

constexpr double kFrameMs = 1000.0 / enginetest::kFps;
bool g_timeline = false;
bool g_trace = false;  // frame numbers of every surface over the first 1.5 s of a start

// The engine's timeline lines written since the last call (debug level).
void printTimeline(const char* what)
{
    if (!g_timeline)
        return;
    QFile log(QString::fromStdString(DBG::getLogPath()));
    if (!log.open(QIODevice::ReadOnly))
        return;
    std::printf("-- timeline of %s\n", what);
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.contains("[VLCComponent] +"))
            std::printf("   %s\n", line.constData());
    }
    log.close();
    log.remove();
}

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

// CPU time of the process (user + system) in ms, and its peak resident size in MB.
double cpuMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0
           + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

double peakRssMb()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024.0;
}

// Until every surface shows its own channel at a frame in [from, to), or
// -1 after 5 s.
qint64 waitForFrames(Bench& bench, int from, int to)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        const auto r = bench.read();
        bool there = true;
        for (int i = 0; i < 3; ++i)
            there = there && r[i].channel == i + 1 && r[i].frame >= from && r[i].frame < to;
        if (there)
            return clock.elapsed();
    }
    return -1;
}

struct Summary
{
    double firstPicture = 0, allRunning = 0, playNow = 0;
    double seekPlaying = 0, stepPlaying = 0, seekPaused = 0, stepPaused = 0;
    double equalShare = 0, twoApart = 0, cpuPercent = 0, rssMb = 0;
};

// Four moves of one kind, to times between key frames: how long until all
// three surfaces show the new place (median, ms).
double timeMoves(Bench& bench, const char* what, bool paused, bool step)
{
    Stats latency;
    for (int k = 0; k < 4; ++k) {
        const int target = step ? int(bench.engine->VLCGetCurrentTime()) + 5000 : 2345 + k * 1700;
        const int frame = int(target / kFrameMs);
        if (paused) {
            bench.engine->Pause();
            QTest::qWait(400);
        }
        QElapsedTimer clock;
        clock.start();
        if (step)
            bench.engine->Forward(5000);
        else
            bench.engine->Seek(target);
        // A step starts from the reported time, which moves in 250 ms steps;
        // a paused jump can show the frame just before its aim.
        const int slack = step ? 9 : 2;
        qint64 at = waitForFrames(bench, frame - slack, frame + enginetest::kFps);
        latency.add(at < 0 ? 5000.0 : double(at));
        printTimeline(what);
        if (paused)
            bench.engine->Resume();
        QTest::qWait(800);
        if (step && k == 1)
            bench.engine->Seek(2000);  // the steps stay well inside the recording
        if (step && k == 1)
            QTest::qWait(800);
    }
    std::printf("%-36s median %6.0f ms  max %6.0f  (4)\n", what, latency.percentile(0.5),
                latency.percentile(1));
    return latency.percentile(0.5);
}

Summary measure(Bench& bench, const char* name, const QString& path, int channels, int seconds,
                int starts, const QString& scratch)
{
    std::printf("\n== %s: %s\n", name, qPrintable(QFileInfo(path).fileName()));
    Summary out;

    // Open to picture: SetFile + Play until send_playNow, until every
    // surface shows its own channel with a readable frame code, and until
    // all three run (frame 3 or later of the first second).
    Stats toPlayNow, toAllThree, toRunning;
    for (int run = 0; run < starts; ++run) {
        QElapsedTimer clock;
        clock.start();
        bench.start(path, channels, seconds * 1000.0);
        qint64 playNowAt = -1, allAt = -1, runningAt = -1;
        int shown[3] = {-2, -2, -2};
        if (g_trace)
            std::printf("-- start %d\n", run + 1);
        while (clock.elapsed() < 10000 && (runningAt < 0 || (g_trace && clock.elapsed() < 1500))) {
            QCoreApplication::processEvents();
            if (bench.playNow && playNowAt < 0)
                playNowAt = clock.elapsed();
            // The surfaces keep the last picture of the run before, which
            // was stopped well past its first second.
            const auto r = bench.read();
            for (int i = 0; g_trace && i < 3; ++i) {
                const int frame = r[i].valid() && r[i].channel == i + 1 ? r[i].frame : -1;
                if (frame != shown[i])
                    std::printf("trace %7.1f ms  surface %d  frame %d\n",
                                double(clock.nsecsElapsed()) / 1e6, i + 1, frame);
                shown[i] = frame;
            }
            bool fresh = bench.playNow, running = bench.playNow;
            for (int i = 0; i < 3; ++i) {
                const bool own = r[i].valid() && r[i].channel == i + 1 && r[i].frame < enginetest::kFps;
                fresh = fresh && own;
                running = running && own && r[i].frame >= 3;
            }
            if (fresh && allAt < 0)
                allAt = clock.elapsed();
            if (running && runningAt < 0)
                runningAt = clock.elapsed();
        }
        QTest::qWait(1500);
        printTimeline("a start");
        toPlayNow.add(double(playNowAt));
        toAllThree.add(double(allAt));
        toRunning.add(double(runningAt));
        if (run + 1 < starts)
            bench.stop();
    }
    std::printf("open to send_playNow:            mean %6.0f ms  median %6.0f  max %6.0f  (%d starts)\n",
                toPlayNow.mean(), toPlayNow.percentile(0.5), toPlayNow.percentile(1), starts);
    std::printf("open to all three pictures:      mean %6.0f ms  median %6.0f  max %6.0f\n",
                toAllThree.mean(), toAllThree.percentile(0.5), toAllThree.percentile(1));
    std::printf("open to all three running:       mean %6.0f ms  median %6.0f  max %6.0f\n",
                toRunning.mean(), toRunning.percentile(0.5), toRunning.percentile(1));
    out.playNow = toPlayNow.percentile(0.5);
    out.firstPicture = toAllThree.percentile(0.5);
    out.allRunning = toRunning.percentile(0.5);

    // CPU and memory of three channels playing, without screen grabs.
    const double cpuBefore = cpuMs();
    QElapsedTimer quiet;
    quiet.start();
    QTest::qWait(5000);
    out.cpuPercent = 100.0 * (cpuMs() - cpuBefore) / double(quiet.elapsed());
    std::printf("playing, no grabs: CPU %.0f%% of one core over %lld ms\n", out.cpuPercent,
                (long long)quiet.elapsed());

    // Watch the channels play, from about 8 s on.
    Stats screen[2], engineTimes[2], snaps[2];
    int grabs = 0, unreadable = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 nextSnap = 2000;
    const qint64 watchMs = std::max(5, seconds - 25) * 1000;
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
    std::printf("watched %lld s: %d screen grabs (%d unreadable), %zu snapshot triples\n",
                (long long)(watchMs / 1000), grabs, unreadable, snaps[0].values.size());
    out.equalShare = 100;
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
        out.equalShare = std::min(out.equalShare, screen[k].shareZero());
        out.twoApart += screen[k].countApart(2);
    }

    // Moves: a timeline jump and a five-second step, while playing and
    // while paused, then how far apart the channels play after them.
    out.seekPlaying = timeMoves(bench, "seek while playing, all three there:", false, false);
    out.stepPlaying = timeMoves(bench, "5 s step while playing, all three:", false, true);
    out.seekPaused = timeMoves(bench, "seek while paused, all three there:", true, false);
    out.stepPaused = timeMoves(bench, "5 s step while paused, all three:", true, true);
    Stats afterMoves[2];
    QElapsedTimer watch;
    watch.start();
    while (watch.elapsed() < 3000) {
        const auto r = bench.read();
        if (r[0].frame >= 0 && r[1].frame >= 0 && r[2].frame >= 0) {
            afterMoves[0].add(r[1].frame - r[0].frame);
            afterMoves[1].add(r[2].frame - r[0].frame);
        }
        QTest::qWait(15);
    }
    for (int k = 0; k < 2; ++k) {
        std::printf("channel %d - channel 1 after the moves (frames): mean %+5.2f (= %+5.1f ms)  "
                    "equal in %5.1f%%  max |%g|\n",
                    k + 2, afterMoves[k].mean(), afterMoves[k].mean() * kFrameMs,
                    afterMoves[k].shareZero(), afterMoves[k].maxAbs());
    }
    out.rssMb = peakRssMb();
    std::printf("peak RSS of the process so far: %.0f MB\n", out.rssMb);
    bench.stop();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"seconds", "length of the recordings", "s", "40"});
    parser.addOption({"starts", "opens timed per layout", "n", "10"});
    parser.addOption({"layout", "mp4, avi or siblings (repeatable)", "name"});
    parser.addOption({"hd", "1920 x 1080 recordings instead of 640 x 360"});
    parser.addOption({"timeline", "print the engine's timeline of every start and seek"});
    parser.addOption({"trace", "print the frame numbers every surface shows over the first 1.5 s of a start"});
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();
    const int starts = std::max(1, parser.value("starts").toInt());
    const bool hd = parser.isSet("hd");
    g_timeline = parser.isSet("timeline");
    g_trace = parser.isSet("trace");
    if (g_timeline) {
        DBG::state = 5;
        QDir().mkpath(QFileInfo(QString::fromStdString(DBG::getLogPath())).path());
    }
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
        const Summary m = measure(bench, qPrintable(layout), path, channels, seconds, starts,
                                  scratch.path());
        // One line per layout for bench/engine_sync_bench.sh's table.
        std::printf("SUMMARY %s %s %.0f %.0f %.0f %.0f %.0f %.0f %.0f %.1f %.0f %.0f %.0f\n",
                    qPrintable(layout), hd ? "1080p" : "360p", m.firstPicture, m.allRunning,
                    m.playNow, m.seekPlaying, m.stepPlaying, m.seekPaused, m.stepPaused,
                    m.equalShare, m.twoApart, m.cpuPercent, m.rssMb);
    }
    return 0;
}
