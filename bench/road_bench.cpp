// The viewer as a user drives it, timed from outside (bench/road_bench.sh):
// the built program on this X server, the folder chosen through its dialog
// as the road test does, then
//   first picture: from the second press of the double-click on the first
//                  recording of the list to each surface showing its own
//                  channel with a readable frame code (main surface, first
//                  and second floating window, and all three);
//   five-second step: from the Right key to the main surface, and then to
//                  every surface, showing the place five seconds on, and
//                  to the main surface moving on from there;
//   with --trace, the frame numbers every surface shows over the first
//                  1.5 s after the double-click, one line per change.
// The double-click and the key go through XTest from this process, so the
// clock starts at the input itself; the surfaces are read from grabs of the
// window's area, one X request each.  A fresh home for every start.

#include "EngineFixtures.h"
#include "WindowTestSupport.h"
#include "X11Drive.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace X11Drive;

constexpr int kFps = enginetest::kFps;

double median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Surfaces
{
    enginetest::Reading r[3];
};

Surfaces readSurfaces(const QRect& client)
{
    Surfaces s;
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, client.x(), client.y(), client.width(), client.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    s.r[0] = enginetest::readPictureByBar(shot, FirstLayout::mainScene);
    for (int i = 0; i < 2; ++i)
        s.r[i + 1] = enginetest::readPictureByBar(shot, FirstLayout::subScene[i]);
    return s;
}

class Input
{
public:
    Input() : display(XOpenDisplay(nullptr)) {}
    ~Input()
    {
        if (display)
            XCloseDisplay(display);
    }
    bool ok() const { return display != nullptr; }

    // A double-click at p; returns once the second press has been sent.
    void doubleClickAt(const QPoint& p, QElapsedTimer* clock)
    {
        XTestFakeMotionEvent(display, -1, p.x(), p.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        QThread::msleep(80);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        clock->start();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    void press(KeySym key, QElapsedTimer* clock)
    {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        clock->start();
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }

private:
    Display* display;
};

struct Run
{
    bool trace = false;
    double first[3] = {-1, -1, -1};
    double firstAll = -1;
    double stepMain = -1;
    double stepAll = -1;
    double stepMove = -1;
};

// One start of the program on folder; false when it never got to play.
bool measure(const QString& folder, Input& input, Run* run)
{
    WindowTestSupport::ProgramHome home;
    home.preset({{"agreement", QStringLiteral("1")},
                 {"checkHost1", QStringLiteral("127.0.0.1")},
                 {"checkHost2", QStringLiteral("127.0.0.1")}});
    QProcess program;
    program.setProcessEnvironment(home.environment(QStringLiteral("xcb")));
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(WindowTestSupport::ProgramHome::programPath(), QStringList());
    auto end = [&program] {
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(5000);
    };
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    const auto window = waitForWindow(program.processId(), isViewerMainWindow);
    if (!window) {
        std::fprintf(stderr, "no main window\n");
        end();
        return false;
    }
    QThread::msleep(1500);
    const QString failed = chooseFolder(program.processId(), *window, folder);
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failed));
        end();
        return false;
    }
    QThread::msleep(1000);
    const QRect client = window->client;

    QElapsedTimer clock;
    input.doubleClickAt(client.topLeft() + FirstLayout::firstRecording, &clock);
    int shown[3] = {-2, -2, -2};
    while (clock.elapsed() < 15000 && (run->firstAll < 0 || (run->trace && clock.elapsed() < 1500))) {
        const Surfaces s = readSurfaces(client);
        const double now = double(clock.nsecsElapsed()) / 1e6;
        for (int i = 0; run->trace && i < 3; ++i) {
            const int frame = s.r[i].valid() && s.r[i].channel == i + 1 ? s.r[i].frame : -1;
            if (frame != shown[i])
                std::printf("trace %7.1f ms  surface %d  frame %d\n", now, i + 1, frame);
            shown[i] = frame;
        }
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            if (run->first[i] < 0 && s.r[i].valid() && s.r[i].channel == i + 1)
                run->first[i] = now;
            all = all && run->first[i] >= 0;
        }
        if (all)
            run->firstAll = now;
    }
    screenshot("road-bench-playing.png");

    // Five seconds on from where the main surface is.
    QThread::msleep(2000);
    const Surfaces before = readSurfaces(client);
    if (before.r[0].valid()) {
        const int from = before.r[0].frame;
        auto atNewPlace = [from](const enginetest::Reading& r) {
            return r.valid() && r.frame >= from + 5 * kFps - kFps && r.frame <= from + 5 * kFps + 2 * kFps;
        };
        input.press(XK_Right, &clock);
        int landed = -1;  // the first frame the main surface shows there
        while (clock.elapsed() < 5000 && (run->stepAll < 0 || run->stepMove < 0)) {
            const Surfaces s = readSurfaces(client);
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (run->stepMain < 0 && atNewPlace(s.r[0])) {
                run->stepMain = now;
                landed = s.r[0].frame;
            }
            if (run->stepMain >= 0 && run->stepAll < 0 && atNewPlace(s.r[1]) && atNewPlace(s.r[2]))
                run->stepAll = now;
            if (landed >= 0 && run->stepMove < 0 && atNewPlace(s.r[0]) && s.r[0].frame > landed)
                run->stepMove = now;
        }
    }
    end();
    return run->firstAll >= 0;
}

// The recordings of one layout, placed in folder under camera names.
bool prepare(const QString& layout, int seconds, const QString& folder)
{
    QString error;
    QString source, name;
    if (layout == QLatin1String("mp4")) {
        source = enginetest::threeTrackMp4(seconds, &error, true);
        name = QStringLiteral("20230415_090100_INF_4.mp4");
    } else if (layout == QLatin1String("avi")) {
        source = enginetest::threeTrackAvi(seconds, &error, true);
        name = QStringLiteral("20230415_090100_INF_4.avi");
    } else if (layout == QLatin1String("siblings")) {
        if (enginetest::linkSiblings(folder, QStringLiteral("20230415_090100_INF"), {1, 2, 3}, seconds, &error, true)
                .isEmpty()) {
            std::fprintf(stderr, "no recordings: %s\n", qPrintable(error));
            return false;
        }
        return true;
    } else {
        std::fprintf(stderr, "unknown layout %s\n", qPrintable(layout));
        return false;
    }
    if (source.isEmpty() || !QFile::copy(source, folder + QLatin1Char('/') + name)) {
        std::fprintf(stderr, "no recording for %s: %s\n", qPrintable(layout), qPrintable(error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"layout", "mp4, avi or siblings", "name", "mp4"});
    parser.addOption({"starts", "starts of the program", "n", "5"});
    parser.addOption({"seconds", "length of the recordings", "s", "30"});
    parser.addOption({"trace", "print what each surface shows over the first 1.5 s of every start"});
    parser.process(app);
    const QString layout = parser.value("layout");
    const int starts = std::max(1, parser.value("starts").toInt());
    const int seconds = std::max(12, parser.value("seconds").toInt());

    Input input;
    if (!input.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    QTemporaryDir folder;
    if (!prepare(layout, seconds, folder.path()))
        return 1;

    std::vector<double> first[3], firstAll, stepMain, stepAll, stepMove;
    std::printf("road bench: %s, 1920x1080, %d starts\n", qPrintable(layout), starts);
    std::printf("%5s %8s %8s %8s %8s %9s %9s %9s\n", "start", "main", "float1", "float2", "all", "stepMain",
                "stepAll", "stepMove");
    for (int k = 0; k < starts; ++k) {
        Run run;
        run.trace = parser.isSet("trace");
        if (!measure(folder.path(), input, &run))
            std::fprintf(stderr, "start %d did not play\n", k + 1);
        std::printf("%5d %8.0f %8.0f %8.0f %8.0f %9.0f %9.0f %9.0f\n", k + 1, run.first[0], run.first[1],
                    run.first[2], run.firstAll, run.stepMain, run.stepAll, run.stepMove);
        std::fflush(stdout);
        for (int i = 0; i < 3; ++i)
            first[i].push_back(run.first[i]);
        firstAll.push_back(run.firstAll);
        stepMain.push_back(run.stepMain);
        stepAll.push_back(run.stepAll);
        stepMove.push_back(run.stepMove);
    }
    // One line for bench/road_bench.sh's table; -1: never seen.
    std::printf("SUMMARY %s %.0f %.0f %.0f %.0f %.0f %.0f %.0f\n", qPrintable(layout), median(first[0]),
                median(first[1]), median(first[2]), median(firstAll), median(stepMain), median(stepAll),
                median(stepMove));
    return 0;
}
