// The recording list on a real display: how long a folder of recordings
// takes until the list shows it sorted, how long the worker takes until
// every play time is in, and how late the GUI thread answers meanwhile (a
// 1 ms timer that records its own lateness).  Run by
// bench/recording_list_bench.sh, which also times the peers.
//
// usage: hmx_bench_list WORK_DIR [--names N] [--recordings M] [--runs R]

#include "KivFileListItem.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "DBG.h"
#include "TelemetryFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lateness of a 1 ms timer: the longest gap between two of its events,
// less the 1 ms asked for.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = std::max(m_worst, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(1);
    }
    void reset()
    {
        m_last = m_clock.nsecsElapsed();
        m_worst = 0;
    }
    double worstMs() const { return std::max<qint64>(0, m_worst - 1000000) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};

QString cameraName(int i, const char* code, const char* suffix)
{
    // Spread over a year so that the order of the folder is not the sorted one.
    const int day = i / 1440, minute = i % 1440;
    return QStringLiteral("2023%1%2_%3%4%5_%6_1.%7")
        .arg(1 + day / 28 % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + day % 28, 2, 10, QLatin1Char('0'))
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(code))
        .arg(QLatin1String(suffix));
}

const char* const kCodes[] = {"INF", "EVT", "PRK", "USR"};

// Empty files with camera names, created in a shuffled order.
QStringList makeNames(const QString& folder, int count)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    for (int i : order) {
        QFile file(folder + QLatin1Char('/') + cameraName(i, kCodes[i % 4], i % 2 ? "avi" : "mp4"));
        file.open(QIODevice::WriteOnly);
    }
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted))
        paths << file.absoluteFilePath();
    return paths;
}

// Camera recordings (one minute or less, MP4 and AVI, with a telemetry
// track) made by ffmpeg once into the work folder, then copied under
// camera names until there are `count`.
QStringList makeRecordings(const QString& work, int count)
{
    const QString sources = work + QStringLiteral("/sources");
    QDir().mkpath(sources);
    QStringList made;
    const int seconds[] = {60, 60, 45, 30, 60};
    for (int k = 0; k < 10; ++k) {
        const bool avi = k % 2;
        const QString path = sources + QStringLiteral("/rec%1.%2").arg(k).arg(avi ? "avi" : "mp4");
        if (!QFileInfo::exists(path)) {
            telemetry::Recipe recipe;
            recipe.frames = seconds[k / 2] * 5;
            recipe.rate = 30;
            const std::string file = path.toStdString();
            const std::string error =
                avi ? telemetry::MakeCameraAvi(file, recipe) : telemetry::MakeCameraMp4(file, recipe);
            if (!error.empty()) {
                std::fprintf(stderr, "cannot make %s: %s\n", file.c_str(), error.c_str());
                QFile::remove(path);
                return {};
            }
        }
        made << path;
    }
    const QString folder = work + QStringLiteral("/recordings");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString& source = made.at(i % made.size());
        const QString path = folder + QLatin1Char('/')
            + cameraName(i * 7, kCodes[i % 4], source.endsWith(QLatin1String("avi")) ? "avi" : "mp4");
        QFile::copy(source, path);
        paths << path;
    }
    return paths;
}

bool sortedRows(const KivFileListItem& list)
{
    for (int r = 1; r < list.rowCount(); ++r) {
        if (!(list.item(r - 1, 1)->text() <= list.item(r, 1)->text()))
            return false;
    }
    return list.rowCount() > 0;
}

struct Run
{
    double shownMs = 0;       // load until the sorted rows are painted
    double loadStallMs = 0;   // the GUI thread's longest stall meanwhile
    double timesMs = 0;       // load until every play time is in
    double readStallMs = 0;   // longest stall after the rows showed
};

// Loads the paths as the folder dialog does and waits for the play times.
Run loadOnce(KivFileListItem& list, StallMeter& meter, const QStringList& paths)
{
    Run run;
    bool timesIn = false;
    const QMetaObject::Connection done = QObject::connect(
        &list, &KivFileListItem::onSendFinishReadFileTime, &list, [&timesIn] { timesIn = true; },
        Qt::QueuedConnection);
    QApplication::processEvents();
    meter.reset();
    QElapsedTimer clock;
    clock.start();
    list.onLoadItem(paths);
    list.viewport()->repaint();
    run.shownMs = clock.nsecsElapsed() / 1e6;
    if (!sortedRows(list))
        std::fprintf(stderr, "the rows are not sorted\n");
    QApplication::processEvents();
    run.loadStallMs = meter.worstMs();
    meter.reset();
    while (!timesIn && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    run.timesMs = clock.nsecsElapsed() / 1e6;
    run.readStallMs = meter.worstMs();
    QObject::disconnect(done);
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void report(const char* what, const std::vector<Run>& runs)
{
    std::vector<double> shown, loadStall, times, readStall;
    for (const Run& r : runs) {
        shown.push_back(r.shownMs);
        loadStall.push_back(r.loadStallMs);
        times.push_back(r.timesMs);
        readStall.push_back(r.readStallMs);
    }
    std::printf("%s, %zu runs (median / worst):\n", what, runs.size());
    std::printf("  sorted list shown      %8.1f / %8.1f ms\n", median(shown), worst(shown));
    std::printf("  every play time in     %8.1f / %8.1f ms\n", median(times), worst(times));
    std::printf("  GUI stall, loading     %8.1f / %8.1f ms (the load itself runs on the GUI thread)\n",
                median(loadStall), worst(loadStall));
    std::printf("  GUI stall, play times  %8.1f / %8.1f ms\n", median(readStall), worst(readStall));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: hmx_bench_list WORK_DIR [--names N] [--recordings M] [--runs R]\n");
        return 2;
    }
    const QString work = QFileInfo(args.at(1)).absoluteFilePath();
    auto option = [&args](const char* name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int names = option("--names", 10000);
    const int recordings = option("--recordings", 300);
    const int runs = option("--runs", 5);

    QDir().mkpath(work + QStringLiteral("/appdata"));
    SettingInfo::appDataPath = work + QStringLiteral("/appdata");
    SettingInfo::clientAppPath = QCoreApplication::applicationDirPath();
    DBG::state = 5;

    KivFileListItem list;
    list.resize(400, 700);
    list.show();
    StallMeter meter;
    QApplication::processEvents();

    const QStringList namePaths = makeNames(work + QStringLiteral("/names"), names);
    const QStringList recordingPaths = makeRecordings(work, recordings);
    if (recordingPaths.isEmpty())
        return 1;

    std::vector<Run> nameRuns, recordingRuns;
    for (int i = 0; i < runs; ++i) {
        nameRuns.push_back(loadOnce(list, meter, namePaths));
        recordingRuns.push_back(loadOnce(list, meter, recordingPaths));
    }
    int described = 0;
    for (const FileInfor& record : KivFileListItem::l_totalfileInfo)
        described += record.playTime.isEmpty() ? 0 : 1;
    report(qPrintable(QStringLiteral("%1 empty files with camera names").arg(names)), nameRuns);
    report(qPrintable(QStringLiteral("%1 camera recordings (%2 with a play time)").arg(recordings).arg(described)),
           recordingRuns);
    return described == recordings ? 0 : 1;
}
