// A long day with the viewer, driven from outside only: the built program on
// a private X server with a window manager plays a folder of 30 short
// recordings (MP4 with one to three channels, AVI, per-camera "_1" to "_3"
// siblings and a few damaged files) through to the end twice, while the
// keys of the main window, the control bar and the list move, pause, speed
// up and switch.  Its resident memory is sampled all along; afterwards it
// must still answer, and the second pass may not have cost more than 50 MB
// over the first.  Long: started by `ctest --test-dir build -L long`.
// The memory curve goes to standard output, and to $HMX_SHOT_DIR/rss.txt
// when that is set.

#include "ProcStatus.h"
#include "TelemetryFixture.h"
#include "WindowTestSupport.h"
#include "X11Drive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <signal.h>

namespace {

using namespace WindowTestSupport;
using namespace X11Drive;

const std::vector<std::string> kX264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "15"};

// Where the control bar's buttons and the list's rows are in the main
// window's client area at its first size.
const QPoint kPrevious(343, 646), kPlay(427, 646), kNext(511, 646);
const QPoint kHalfSpeed(750, 645), kNormalSpeed(805, 645), kOneAndAHalf(860, 645), kDouble(915, 645);
const QPoint kTimelineMiddle(476, 695);
const QPoint kFirstRow(1159, 478);
constexpr int kRowHeight = 24;
const QRect kPicture(10, 40, 900, 540);

bool copyAs(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The first `keep` per cent of a file, under a new name.
bool cutCopy(const QString& from, const QString& to, int keep)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    return out.write(bytes.left(bytes.size() * keep / 100)) > 0;
}

// The folder: 30 recordings of about three seconds, in an order that mixes
// the kinds, so that damaged files come between good ones.
std::string makeFolder(const QString& dir)
{
    const QString work = dir + QStringLiteral("/.make");
    QDir().mkpath(work);
    QStringList mp4, avi;
    for (int tracks = 1; tracks <= 3; ++tracks) {
        telemetry::Recipe r;
        r.videoTracks = tracks;
        r.frames = 15;  // 3 s
        r.audio = tracks == 2;
        const QString path = work + QStringLiteral("/cam%1.mp4").arg(tracks);
        if (std::string e = telemetry::MakeCameraMp4(path.toStdString(), r); !e.empty())
            return e;
        mp4 << path;
    }
    for (int tracks = 1; tracks <= 2; ++tracks) {
        telemetry::Recipe r;
        r.videoTracks = tracks;
        r.frames = 15;
        const QString path = work + QStringLiteral("/cam%1.avi").arg(tracks);
        if (std::string e = telemetry::MakeCameraAvi(path.toStdString(), r); !e.empty())
            return e;
        avi << path;
    }
    QStringList cameras;
    for (int k = 0; k < 3; ++k) {
        const QString path = work + QStringLiteral("/side%1.mp4").arg(k + 1);
        if (std::string e = telemetry::MakeVideoFile(path.toStdString(), 1, 3.0, kX264, k); !e.empty())
            return e;
        cameras << path;
    }

    const char* kinds[] = {"INF", "EVT", "PRK"};
    int minute = 0;
    auto name = [&](const char* suffix) {
        const int m = minute++;
        return dir + QStringLiteral("/20230415_%1%2%3_%4_%5")
                         .arg(9 + m / 60, 2, 10, QLatin1Char('0'))
                         .arg(m % 60, 2, 10, QLatin1Char('0'))
                         .arg(0, 2, 10, QLatin1Char('0'))
                         .arg(QLatin1String(kinds[m % 3]))
                         .arg(QLatin1String(suffix));
    };
    int mp4s = 0, avis = 0, damaged = 0;
    // 12 MP4, 6 AVI, 3 sets of siblings (9 files), 3 damaged: 30 rows.
    const char plan[] = "MMASMMAMDMASMMAMDMASMMDA";
    for (const char step : plan) {
        bool ok = true;
        switch (step) {
        case 'M':
            ok = copyAs(mp4[mp4s++ % 3], name("4.mp4"));
            break;
        case 'A':
            ok = copyAs(avi[avis++ % 2], name("4.avi"));
            break;
        case 'S': {
            // One name stamp, three camera files.
            const QString base = name("");
            for (int k = 0; k < 3; ++k)
                ok = ok && copyAs(cameras[k], base + QStringLiteral("%1.mp4").arg(k + 1));
            break;
        }
        case 'D': {
            switch (damaged++ % 3) {
            case 0:  // an MP4 cut short, its index gone
                ok = cutCopy(mp4[2], name("4.mp4"), 40);
                break;
            case 1: {  // bytes that are no recording at all
                QFile f(name("4.mp4"));
                ok = f.open(QIODevice::WriteOnly);
                QByteArray junk(65536, '\0');
                for (int i = 0; i < junk.size(); ++i)
                    junk[i] = char((i * 131 + 7) & 0xff);
                ok = ok && f.write(junk) == junk.size();
                break;
            }
            default:  // an AVI cut in the middle of its frames
                ok = cutCopy(avi[1], name("4.avi"), 50);
                break;
            }
            break;
        }
        default:
            break;
        }
        if (!ok)
            return "cannot write the folder's files";
    }
    QDir(work).removeRecursively();
    const int rows = QDir(dir).entryList(QDir::Files).size();
    return rows == 30 ? std::string() : "the folder holds " + std::to_string(rows) + " files, not 30";
}

// Share of sampled pixels that differ clearly between two pictures.
double changed(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    int differ = 0, all = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4, ++all) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 60)
                ++differ;
        }
    return all ? double(differ) / all : 1.0;
}

struct Sample
{
    double seconds;
    int pass;
    qint64 kib;
};

class LongUseX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const std::string error = makeFolder(folder.path());
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(home.startOnX(program));
        clock.start();
    }

    void TearDown() override { ProgramHome::end(program); }

    bool alive() { return ::kill(pid_t(program.processId()), 0) == 0 && !program.waitForFinished(0); }
    QPoint at(const QPoint& p) const { return window.client.topLeft() + p; }
    QImage picture() { return grabScreen().copy(kPicture.translated(window.client.topLeft())); }

    void sample(int pass)
    {
        const qint64 kib = ProcStatus::residentKiB(program.processId());
        if (kib > 0)
            samples.push_back({clock.elapsed() / 1000.0, pass, kib});
    }

    // A dialog over the main window (a message about a damaged file) is
    // closed as a user would, with Escape (Return would be the full-screen
    // key); its title is noted and its picture kept.
    void answerDialogs()
    {
        for (const XWindow& w : windowsOf(program.processId())) {
            if (isViewerMainWindow(w))
                continue;
            const QString type = run(QStringLiteral("xprop"), {QStringLiteral("-id"), w.id,
                                                                QStringLiteral("_NET_WM_WINDOW_TYPE")});
            if (!type.contains(QLatin1String("DIALOG")))
                continue;
            const QString title = w.name.isEmpty() ? QStringLiteral("(untitled)") : w.name;
            if (!dialogsSeen.contains(title)) {
                dialogsSeen << title;
                screenshot(QStringLiteral("long-dialog-%1.png").arg(dialogsSeen.size()).toUtf8().constData());
            }
            ++dialogsAnswered;
            run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), w.id});
            key(QStringLiteral("Escape"));
        }
    }

    void scrollListToTop()
    {
        const QPoint p = at(kFirstRow);
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                        QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("20"),
                                        QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("4")});
    }

    // One pass from the first recording to the logo after the last; false
    // when it did not end within limitMs.
    bool playThrough(int pass, int limitMs)
    {
        scrollListToTop();
        QThread::msleep(300);
        click(at(kFirstRow), 2);
        struct Action
        {
            const char* name;
            std::function<void()> act;
        };
        int jumps = 0;
        const Action actions[] = {
            {"pause and play (Space)", [] { key(QStringLiteral("space")); QThread::msleep(700); key(QStringLiteral("space")); }},
            {"speed 2.0x", [this] { click(at(kDouble)); }},
            {"five seconds on (Right)", [] { key(QStringLiteral("Right")); }},
            {"speed 1.0x", [this] { click(at(kNormalSpeed)); }},
            {"the timeline's middle", [this] { click(at(kTimelineMiddle)); }},
            {"speed 0.5x", [this] { click(at(kHalfSpeed)); }},
            {"five seconds back (Left)", [] { key(QStringLiteral("Left")); }},
            {"speed 1.5x", [this] { click(at(kOneAndAHalf)); }},
            {"next recording", [this] { click(at(kNext)); }},
            {"speed 1.0x", [this] { click(at(kNormalSpeed)); }},
            {"pause and play (button)", [this] { click(at(kPlay)); QThread::msleep(700); click(at(kPlay)); }},
            // Forward in the list while its first rows are in view.
            {"double-click a later row", [this, &jumps] {
                 if (jumps < 2)
                     click(at(kFirstRow + QPoint(0, kRowHeight * (4 + 4 * jumps++))), 2);
             }},
            {"previous recording", [this, &jumps] {
                 if (jumps < 2)
                     click(at(kPrevious));
             }},
        };
        QElapsedTimer passClock;
        passClock.start();
        int step = 0, idle = 0;
        while (passClock.elapsed() < limitMs) {
            const Action& action = actions[step++ % std::size(actions)];
            action.act();
            QThread::msleep(900);
            answerDialogs();
            sample(pass);
            std::cout << "[ step     ] " << samples.back().seconds << " s, pass " << pass << ", " << action.name
                      << ", " << samples.back().kib / 1024 << " MB" << std::endl;
            if (step % 10 == 0)
                screenshot(QStringLiteral("long-pass%1-step%2.png").arg(pass).arg(step, 3, 10, QLatin1Char('0'))
                               .toUtf8().constData());
            if (!alive())
                return false;
            // The logo stays once the list has run out.
            idle = changed(picture(), logo) < 0.02 ? idle + 1 : 0;
            if (idle >= 3 && passClock.elapsed() > 20000)
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    ProgramHome home;
    QProcess program;
    XWindow window;
    QImage logo;
    QElapsedTimer clock;
    std::vector<Sample> samples;
    QStringList dialogsSeen;
    int dialogsAnswered = 0;
};

TEST_F(LongUseX11Test, ThirtyRecordingsTwiceKeepTheViewerAnsweringWithinItsMemory)
{
    const auto main = waitForWindow(program.processId(), isViewerMainWindow);
    ASSERT_TRUE(main) << "the main window did not show";
    window = *main;
    QThread::msleep(1500);
    const QString chosen = chooseFolder(program.processId(), window, folder.path());
    ASSERT_TRUE(chosen.isEmpty()) << chosen.toStdString();
    QThread::msleep(1500);
    screenshot("long-01-list.png");
    logo = picture();
    sample(0);

    qint64 afterPass[3] = {0, 0, 0};
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const bool ended = playThrough(pass, 420000);
        screenshot(QStringLiteral("long-%1-pass-end.png").arg(pass + 1, 2, 10, QLatin1Char('0')).toUtf8().constData());
        ASSERT_TRUE(alive()) << "the viewer ended during pass " << pass;
        ASSERT_TRUE(ended) << "pass " << pass << " did not reach the end of the list";
        QThread::msleep(2000);
        sample(pass);
        afterPass[pass] = samples.back().kib;
    }

    // It still answers: a recording plays and moves; paused, so that no
    // change of recording blocks the keys meanwhile, Return makes it full
    // screen and Escape brings the window back.
    scrollListToTop();
    QThread::msleep(300);
    click(at(kFirstRow), 2);
    QThread::msleep(1000);
    const QImage one = picture();
    QThread::msleep(500);
    EXPECT_GT(changed(one, picture()), 0.001) << "the picture stands still";
    key(QStringLiteral("space"));
    QThread::msleep(500);
    auto becomes = [this](const std::function<bool(const QRect&)>& want) {
        for (int tries = 0; tries < 15; ++tries) {
            QThread::msleep(200);
            if (want(describe(window.id).client))
                return true;
        }
        return false;
    };
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    key(QStringLiteral("Return"));
    EXPECT_TRUE(becomes([](const QRect& r) { return r == QRect(0, 0, 1920, 1080); }))
        << "Return did not make it full screen";
    screenshot("long-04-full-screen.png");
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(becomes([this](const QRect& r) { return r.size() == window.client.size(); }))
        << "Escape did not bring the window back";
    screenshot("long-05-after.png");
    EXPECT_TRUE(alive());

    QString curve;
    QTextStream out(&curve);
    out << "seconds pass rss_mb\n";
    for (const Sample& s : samples)
        out << QString::number(s.seconds, 'f', 1) << ' ' << s.pass << ' ' << QString::number(s.kib / 1024.0, 'f', 1)
            << '\n';
    out << "after pass 1: " << afterPass[1] / 1024 << " MB, after pass 2: " << afterPass[2] / 1024 << " MB\n";
    out << "dialogs answered: " << dialogsAnswered << " ("
        << (dialogsSeen.isEmpty() ? QStringLiteral("none") : dialogsSeen.join(QStringLiteral(", "))) << ")\n";
    out.flush();
    std::cout << curve.toStdString();
    const QString shots = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile f(shots + QStringLiteral("/rss.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(curve.toUtf8());
    }
    EXPECT_LE(afterPass[2] - afterPass[1], 50 * 1024) << "the second pass cost more than 50 MB over the first";

    // It ends as a user ends it, by the title bar's close button, not by a crash.
    const QRect client = describe(window.id).client;
    click(QPoint(client.right() - 18, client.top() + 18));
    ASSERT_TRUE(program.waitForFinished(15000)) << "the close button did not end the viewer";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
