// How long the export takes against copying the file: a stream-copy export
// (one video track copied, its sound to AAC, as the dialog runs it for a
// multi-track recording) of a 60 s 1080p channel beside `cp` of the same
// file in the same run, alternating, medians compared; and a per-camera
// re-encode of that file, in frames per second.  Run it through
// bench/export_bench.sh.
//
//   export_bench [--seconds N] [--runs N] [--no-encode]

#include "EngineFixtures.h"
#include "ExportJobs.h"
#include "FfmpegExport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs one job to its end; its time in ms, or -1 when it was not saved.
double timeJob(const QString& program, const VideoJob& job, FfmpegProgress* last = nullptr)
{
    // The runner reports through signals, so a local event loop turns the job into a blocking
    // call: exec returns when finished makes it quit.
    FfmpegExport runner;
    QEventLoop loop;
    QObject::connect(&runner, &FfmpegExport::finished, &loop, &QEventLoop::quit);
    // Each report overwrites the one before, so the caller ends up with the figures of the last
    // one.
    if (last)
        QObject::connect(&runner, &FfmpegExport::progress,
                         [last](int, const FfmpegProgress& figures) { *last = figures; });
    QElapsedTimer clock;
    clock.start();
    runner.start(program, {job});
    loop.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    // Only a saved job yields a time. value(0) gives a default job instead of failing if the list
    // is empty.
    return runner.jobs().value(0).outcome == VideoJob::Saved ? ms : -1;
}

// execute waits for cp to exit, so its start-up is part of the time. A cp that cannot start,
// crashes or returns an error code gives -1.
double timeCp(const QString& source, const QString& target)
{
    QElapsedTimer clock;
    clock.start();
    const int code = QProcess::execute(QStringLiteral("cp"), {source, target});
    const double ms = clock.nsecsElapsed() / 1e6;
    return code == 0 ? ms : -1;
}

// Takes a copy, so sorting leaves the caller's list in run order. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"seconds", "length of the recording", "N", "60"});
    parser.addOption({"runs", "runs of each copy", "N", "5"});
    parser.addOption({"no-encode", "leave out the re-encode"});
    parser.process(app);
    const int seconds = parser.value("seconds").toInt();
    // At least one run, also when the text is no number and toInt gives 0, so the medians have a
    // value to work on.
    const int runs = std::max(1, parser.value("runs").toInt());

    QString error;
    std::printf("making a %d s 1080p recording (cached)...\n", seconds);
    // Pushes the line out before the slow step, even when the output goes to a pipe or a file.
    std::fflush(stdout);
    const QString source = enginetest::channelClip(1, seconds, &error, true);
    if (source.isEmpty()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return 1;
    }
    const QString program = FfmpegExport::findProgram(QCoreApplication::applicationDirPath());
    if (program.isEmpty()) {
        std::fprintf(stderr, "no ffmpeg\n");
        return 1;
    }
    // The folder and whatever is left in it go when main returns, on the error paths too.
    QTemporaryDir out;
    const qint64 bytes = QFileInfo(source).size();
    std::printf("source %s, %.1f MB; ffmpeg %s\n", qPrintable(source), bytes / 1e6, qPrintable(program));

    std::vector<double> exports, copies, silent;
    for (int i = 0; i < runs; ++i) {
        const QString copyTarget = out.filePath(QStringLiteral("cp_%1.mp4").arg(i));
        const QString exportTarget = out.filePath(QStringLiteral("A_%1.mp4").arg(i));
        VideoJob job;
        job.source = source;
        job.target = exportTarget;
        job.arguments = ExportJobs::multiTrackArguments(source, 0, exportTarget);
        // Where the time goes: the same copy with the sound left out.
        VideoJob videoOnly = job;
        // Turns the pair "-acodec aac" into the single "-an": the switch is replaced first, then
        // its value removed. Both strings must be in the list multiTrackArguments returns, since
        // indexOf gives -1 for a missing one and that is no valid position.
        videoOnly.arguments.replace(videoOnly.arguments.indexOf(QStringLiteral("-acodec")),
                                    QStringLiteral("-an"));
        videoOnly.arguments.removeAt(videoOnly.arguments.indexOf(QStringLiteral("aac")));
        const double c = timeCp(source, copyTarget);
        const double e = timeJob(program, job);
        // The job without sound writes to the same target, so the first result is cleared away
        // before it starts.
        QFile::remove(exportTarget);
        const double v = timeJob(program, videoOnly);
        // One failure ends the whole bench, so a -1 never gets into the medians.
        if (c < 0 || e < 0 || v < 0) {
            std::fprintf(stderr, "run %d failed (cp %.0f, export %.0f)\n", i, c, e);
            return 1;
        }
        copies.push_back(c);
        exports.push_back(e);
        silent.push_back(v);
        std::printf("run %d: cp %8.1f ms   export %8.1f ms   without sound %8.1f ms\n", i + 1, c, e, v);
        // Removed after each run, so the disk space needed does not grow with the number of runs.
        QFile::remove(copyTarget);
        QFile::remove(exportTarget);
    }
    const double cp = median(copies);
    const double ex = median(exports);
    // An export of 450 ms beside a cp of 300 ms prints ratio 1.50; a cp median of 0 prints 0.00
    // instead of dividing by it.
    std::printf("stream-copy export: median %.1f ms, cp: median %.1f ms, ratio %.2f (goal under 2)\n",
                ex, cp, cp > 0 ? ex / cp : 0.0);
    // The sound's share is the difference of two medians: 450 ms with it and 320 ms without give
    // 130 ms.
    std::printf("  of which the sound to AAC: %.1f ms (the copy without it: %.1f ms)\n",
                ex - median(silent), median(silent));

    if (!parser.isSet("no-encode")) {
        VideoJob job;
        job.source = source;
        job.target = out.filePath(QStringLiteral("A_1.avi"));
        job.arguments = ExportJobs::perCameraArguments(source, job.target, QStringLiteral("avi"));
        FfmpegProgress last;
        // Run once, with no median. last supplies the frame count for the rate below.
        const double ms = timeJob(program, job, &last);
        if (ms < 0) {
            std::fprintf(stderr, "re-encode failed\n");
            return 1;
        }
        // For a 60 s recording, 1500 frames in 12000 ms print as 12.0 s, 125.0 frames/s and 5.00x
        // real time.
        std::printf("re-encode (%s, 5000k, 2 threads): %lld frames in %.1f s = %.1f frames/s "
                    "(%.2fx real time)\n",
                    qPrintable(ExportJobs::videoEncoder()), static_cast<long long>(last.frame),
                    ms / 1000, last.frame / (ms / 1000), seconds / (ms / 1000));
    }
    return 0;
}
