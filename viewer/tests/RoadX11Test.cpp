// The viewer's whole road, driven from outside only: the built program on a
// private X server with a window manager, a folder of three-channel
// recordings opened through the Open Folder icon and its dialog (the path
// typed in), a double-click on the first recording, and screen grabs that
// show each channel on its own surface, moving, and full screen by key; the
// timeline, the five-second keys and the next recording, read from frame
// codes burnt into the pictures.  Screenshots go to $HMX_SHOT_DIR when it is
// set.

#include "EngineFixtures.h"
#include "TelemetryFixture.h"
#include "WindowTestSupport.h"
#include "X11Drive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using namespace WindowTestSupport;
using namespace X11Drive;

enum class Tone { Red, Lime, Blue, Other };

Tone toneOf(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (r > 190 && g < 70 && b < 70)
        return Tone::Red;
    if (g > 190 && r < 70 && b < 70)
        return Tone::Lime;
    if (b > 190 && r < 70 && g < 70)
        return Tone::Blue;
    return Tone::Other;
}

// The tone that covers most of an area (the top third of every channel's
// picture is its own solid colour; the test bars below share the rest).
Tone dominant(const QImage& shot, const QRect& area, int* share = nullptr)
{
    int counts[4] = {};
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            ++counts[int(toneOf(shot.pixel(x, y)))];
    int best = 0;
    for (int t = 1; t < 3; ++t)
        if (counts[t] > counts[best])
            best = t;
    if (share)
        *share = counts[best];
    return counts[best] > 0 ? Tone(best) : Tone::Other;
}

QImage grab()
{
    return grabScreen();
}

// The built program in a fresh home, started on a folder of recordings the
// test made.
class ProgramRun : public ::testing::Test
{
protected:
    void launch()
    {
        ASSERT_TRUE(home.startOnX(program));
    }

    void TearDown() override { ProgramHome::end(program); }

    QPoint at(const XWindow& w, int x, int y) const { return w.client.topLeft() + QPoint(x, y); }

    // Once the main window shows (into *window): the folder chosen through
    // its dialog, then a double-click on the first recording of the list.
    void openFolderAndPlayFirst(XWindow* window)
    {
        const auto shown = waitForWindow(program.processId(), isViewerMainWindow);
        ASSERT_TRUE(shown) << "the main window did not show";
        *window = *shown;
        QThread::msleep(1500);
        const QString failed = chooseFolder(program.processId(), *window, folder.path());
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        QThread::msleep(1000);
        screenshot("road-02-list.png");
        click(at(*window, FirstLayout::firstRecording.x(), FirstLayout::firstRecording.y()), 2);
    }

    QTemporaryDir folder;
    ProgramHome home;
    QProcess program;
};

class RoadX11Test : public ProgramRun
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        telemetry::Recipe recipe;
        recipe.videoTracks = 3;
        recipe.audio = true;
        recipe.frames = 125;  // 25 s: the road ends before the recording does
        // One file holds the three channels (an MP4 named "_1" to "_3" is one
        // camera's file of a set of siblings instead).
        const QString first = folder.path() + QStringLiteral("/20230415_090100_INF_4.mp4");
        const std::string error = telemetry::MakeCameraMp4(first.toStdString(), recipe);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(QFile::copy(first, folder.path() + QStringLiteral("/20230415_090200_INF_4.mp4")));
        launch();
    }
};

TEST_F(RoadX11Test, OpenFolderDoubleClickPlaysEveryChannelOnItsOwnSurface)
{
    XWindow window;
    openFolderAndPlayFirst(&window);
    ASSERT_FALSE(HasFatalFailure());
    const QRect client = window.client;
    const QRect mainArea(client.left() + 10, client.top() + 40, 920, 600);
    const QRect sub1 = FirstLayout::subScene[0].translated(client.topLeft());
    const QRect sub2 = FirstLayout::subScene[1].translated(client.topLeft());
    QImage shot;
    for (int tries = 0; tries < 8; ++tries) {
        QThread::msleep(500);
        shot = grab();
        if (dominant(shot, mainArea) == Tone::Red && dominant(shot, sub1) == Tone::Lime
            && dominant(shot, sub2) == Tone::Blue)
            break;
    }
    screenshot("road-03-playing.png");
    EXPECT_EQ(dominant(shot, mainArea), Tone::Red) << "channel 1 on the main surface";
    // The floating windows beside the list show channels 2 and 3 in the
    // normal layout too, not only over the video in full screen.
    EXPECT_EQ(dominant(shot, sub1), Tone::Lime) << "channel 2 in the first floating window";
    EXPECT_EQ(dominant(shot, sub2), Tone::Blue) << "channel 3 in the second floating window";

    // The picture moves on: the burnt-in time and frame number change.
    QThread::msleep(700);
    const QImage later = grab();
    EXPECT_NE(shot.copy(mainArea), later.copy(mainArea)) << "the main picture stands still";

    // Return makes the video full screen, Escape brings the window back.
    key(QStringLiteral("Return"));
    QThread::msleep(1500);
    screenshot("road-04-full-screen.png");
    const XWindow full = describe(window.id);
    EXPECT_EQ(full.client, QRect(0, 0, 1920, 1080));
    const QImage fullShot = grab();
    // The top third of the screen is channel 1's own colour.
    EXPECT_EQ(dominant(fullShot, QRect(400, 60, 1400, 240)), Tone::Red);

    // The hover panels: one at a time, each after the pointer has been
    // outside every zone.
    auto hover = [](int x, int y) {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        QThread::msleep(150);
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                                        QStringLiteral("1"), QStringLiteral("0")});
        QThread::msleep(600);
    };
    auto redShare = [](const QRect& area) {
        int red = 0;
        dominant(grab(), area, &red);
        return red;
    };
    const QRect topBand(600, 2, 700, 30);       // below the title bar when it shows
    const QRect rightBand(1700, 300, 200, 300); // the right side view
    const QRect bottomBand(300, 1000, 800, 70); // the control bar
    struct Zone
    {
        const char* name;
        QPoint at;
        QRect band;
    };
    const Zone zones[] = {{"title bar", {960, 8}, topBand},
                          {"right side view", {1910, 540}, rightBand},
                          {"control bar", {500, 1074}, bottomBand}};
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.name);
        hover(960, 500);  // outside every zone first
        const int before = redShare(z.band);
        hover(z.at.x(), z.at.y());
        screenshot((QStringLiteral("road-hover-") + QString::fromLatin1(z.name).replace(QLatin1Char(' '), QLatin1Char('-'))
                    + QStringLiteral(".png")).toUtf8().constData());
        const int during = redShare(z.band);
        EXPECT_LT(during, before / 4) << "the panel did not come in over the picture";
    }
    hover(960, 500);
    EXPECT_GT(redShare(topBand), 0) << "the title bar stayed after the pointer left";
    key(QStringLiteral("Escape"));
    QThread::msleep(1500);
    screenshot("road-05-back.png");
    const XWindow back = describe(window.id);
    EXPECT_EQ(back.client.size(), window.client.size());
    // Its place comes back within the frame's offset (the window manager
    // takes the first move after full screen as the client's position).
    EXPECT_LE((back.client.topLeft() - window.client.topLeft()).manhattanLength(), 24);

    // Back in the normal layout the floating windows still show their own
    // channels; the map tab brings the route beside them.
    const QImage normalAgain = grab();
    EXPECT_EQ(dominant(normalAgain, FirstLayout::subScene[0].translated(back.client.topLeft())), Tone::Lime);
    EXPECT_EQ(dominant(normalAgain, FirstLayout::subScene[1].translated(back.client.topLeft())), Tone::Blue);
    click(back.client.topLeft() + QPoint(1258, 363));
    QThread::msleep(1500);
    screenshot("road-06-map.png");
}

// The title bar's buttons, the keys and the system's own minimise and
// restore, each checked against what the window manager reports.
TEST_F(RoadX11Test, WindowStatesFollowTheTitleBarAndKeys)
{
    const auto window = waitForWindow(program.processId(), isViewerMainWindow);
    ASSERT_TRUE(window) << "the main window did not show";
    QThread::msleep(1500);
    const QRect normal = window->client;
    // Changing the window's flags (stay on top) gives it a new X window:
    // it is looked up again after every step.
    QString id = window->id;
    auto wmState = [&id] {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    };
    auto now = [this, &id] {
        if (const auto w = waitForWindow(program.processId(), isViewerMainWindow, 1500))
            id = w->id;
        return describe(id);
    };
    // The title bar's buttons sit at its right end, wherever the window is
    // now: close, maximise, minimise, full screen, stay on top.
    auto button = [&id](int fromRight) {
        const QRect c = describe(id).client;
        return QPoint(c.left() + c.width() - fromRight, c.top() + 18);
    };
    auto maximise = [&] { click(button(54)); };
    auto minimise = [&] { click(button(90)); };
    auto fullScreen = [&] { click(button(126)); };
    auto onTop = [&] { click(button(163)); };

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::function<void(const XWindow&, const QString&)> check;
    };
    const QRect screen(0, 0, 1920, 1080);
    QRect maximised;
    const Step steps[] = {
        {"maximise", maximise,
         [&](const XWindow& w, const QString&) {
             maximised = w.client;
             EXPECT_GT(w.client.width(), normal.width());
             EXPECT_GT(w.client.height(), normal.height());
             EXPECT_LE(w.client.right(), screen.right());
             EXPECT_LE(w.client.bottom(), screen.bottom());
         }},
        {"full screen from maximised (Return)", [&] { key(QStringLiteral("Return")); },
         [&](const XWindow& w, const QString& state) {
             EXPECT_EQ(w.client, screen);
             EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_FULLSCREEN"))) << state.toStdString();
         }},
        {"back to maximised (Return)", [&] { key(QStringLiteral("Return")); },
         [&](const XWindow& w, const QString& state) {
             EXPECT_EQ(w.client.size(), maximised.size());
             EXPECT_FALSE(state.contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")));
         }},
        {"restore (maximise again)", maximise,
         [&](const XWindow& w, const QString&) { EXPECT_EQ(w.client.size(), normal.size()); }},
        {"full screen button", fullScreen,
         [&](const XWindow& w, const QString&) { EXPECT_EQ(w.client, screen); }},
        {"Escape", [&] { key(QStringLiteral("Escape")); },
         [&](const XWindow& w, const QString&) { EXPECT_EQ(w.client.size(), normal.size()); }},
        {"Escape while normal changes nothing", [&] { key(QStringLiteral("Escape")); },
         [&](const XWindow& w, const QString&) { EXPECT_EQ(w.client.size(), normal.size()); }},
        {"stay on top", onTop,
         [&](const XWindow&, const QString& state) {
             EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();
         }},
        {"stay on top off", onTop,
         [&](const XWindow&, const QString& state) {
             EXPECT_FALSE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();
         }},
        {"minimise", minimise,
         [&](const XWindow& w, const QString& state) {
             EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_HIDDEN")) || !w.viewable) << state.toStdString();
         }},
        {"the system restores", [&] {
             run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), id});
         },
         [&](const XWindow& w, const QString& state) {
             EXPECT_TRUE(w.viewable);
             EXPECT_FALSE(state.contains(QLatin1String("_NET_WM_STATE_HIDDEN"))) << state.toStdString();
             EXPECT_EQ(w.client.size(), normal.size());
         }},
        // The state record followed the system: maximise works again.
        {"maximise after the restore", maximise,
         [&](const XWindow& w, const QString&) { EXPECT_EQ(w.client.size(), maximised.size()); }},
    };
    int k = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QThread::msleep(1200);
        screenshot(QStringLiteral("states-%1.png").arg(++k, 2, 10, QLatin1Char('0')).toUtf8().constData());
        const XWindow w = now();
        step.check(w, wmState());
    }
}

// Short recordings whose pictures carry their frame number as a code and
// their channel in the colour of their left bar: the steps of the keys and
// the change to the next recording are read off the screen.
class RoadStepsX11Test : public ProgramRun
{
protected:
    static constexpr int kSeconds = 12;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QString error;
        const QString clip = enginetest::threeTrackMp4(kSeconds, &error);
        ASSERT_FALSE(clip.isEmpty()) << error.toStdString();
        for (const char* name : {"/20230415_090100_INF_4.mp4", "/20230415_090200_INF_4.mp4"})
            ASSERT_TRUE(QFile::copy(clip, folder.path() + QLatin1String(name)));
        launch();
    }

    struct View
    {
        enginetest::Reading surface[3];  // main, first and second floating window
        int played = 0;                  // pixels of the timeline's groove drawn as played
        QImage fileName;
    };

    View look(const QRect& client) const
    {
        View v;
        const QImage shot = enginetest::grabScreen().convertToFormat(QImage::Format_RGB32);
        v.surface[0] = enginetest::readPictureByBar(shot, FirstLayout::mainScene.translated(client.topLeft()));
        for (int i = 0; i < 2; ++i)
            v.surface[i + 1] = enginetest::readPictureByBar(shot, FirstLayout::subScene[i].translated(client.topLeft()));
        const QRect row = FirstLayout::timelineRow.translated(client.topLeft());
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = shot.pixel(x, row.top());
            if (qBlue(p) > 200 && qRed(p) < 110 && qGreen(p) > 120 && qGreen(p) < 200)
                ++v.played;
        }
        v.fileName = shot.copy(FirstLayout::fileName.translated(client.topLeft()));
        return v;
    }

    static bool ownChannels(const View& v)
    {
        for (int i = 0; i < 3; ++i)
            if (!v.surface[i].valid() || v.surface[i].channel != i + 1)
                return false;
        return true;
    }

    // Looks until `done` holds or the time is up; returns the last look.
    View lookUntil(const QRect& client, int timeoutMs, const std::function<bool(const View&)>& done) const
    {
        QElapsedTimer clock;
        clock.start();
        View v = look(client);
        while (!done(v) && clock.elapsed() < timeoutMs) {
            QThread::msleep(50);
            v = look(client);
        }
        return v;
    }
};

// The window's keys are the window's only while it is itself the active
// window: behind the Open Folder dialog's completion list Return belongs to
// the dialog, behind the language dialog's open list Space, Right and Left
// leave the paused recording alone; once the dialogs are closed the keys
// work again.
TEST_F(RoadStepsX11Test, WindowKeysActOnlyWhileTheWindowItselfIsActive)
{
    constexpr int fps = enginetest::kFps;
    const qint64 pid = program.processId();
    const auto shown = waitForWindow(pid, isViewerMainWindow);
    ASSERT_TRUE(shown) << "the main window did not show";
    const QString id = shown->id;
    QThread::msleep(1500);
    const QRect normal = describe(id).client;
    const auto gone = [pid](const std::function<bool(const XWindow&)>& match, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (!waitForWindow(pid, match, 100))
                return true;
            QThread::msleep(100);
        }
        return false;
    };

    // The folder's path typed in: the completion list shows, and Return
    // takes the folder instead of putting the window into full screen.
    const auto isFolderDialog = [](const XWindow& w) { return w.name == QLatin1String("Open Folder"); };
    click(normal.topLeft() + FirstLayout::openFolderIcon);
    ASSERT_TRUE(waitForWindow(pid, isFolderDialog, 10000)) << "the folder dialog did not open";
    QThread::msleep(500);
    type(folder.path());
    QThread::msleep(800);
    screenshot("keys-01-completion-list.png");
    key(QStringLiteral("Return"));
    QThread::msleep(1200);
    screenshot("keys-02-after-return.png");
    EXPECT_EQ(describe(id).client, normal) << "Return acted on the window behind the dialog";
    ASSERT_TRUE(gone(isFolderDialog, 3000)) << "Return did not reach the dialog";

    click(normal.topLeft() + FirstLayout::firstRecording, 2);
    const View playing = lookUntil(normal, 10000, [](const View& v) { return ownChannels(v) && v.surface[0].frame >= fps / 2; });
    ASSERT_TRUE(ownChannels(playing)) << "the recording did not play";

    // The language dialog pauses the recording; its list opened, the keys
    // go to the list.  The floating windows lie beside the dialog.
    const auto isLanguageDialog = [](const XWindow& w) { return w.client.size() == QSize(360, 220); };
    click(normal.topLeft() + FirstLayout::languageIcon);
    const auto dialog = waitForWindow(pid, isLanguageDialog, 10000);
    ASSERT_TRUE(dialog) << "the language dialog did not open";
    QThread::msleep(800);
    click(dialog->client.topLeft() + QPoint(180, 100));
    QThread::msleep(800);
    screenshot("keys-03-language-list.png");
    const View paused = lookUntil(normal, 3000, [](const View& v) { return v.surface[1].valid(); });
    ASSERT_TRUE(paused.surface[1].valid());
    for (const char* name : {"space", "Right", "Left"}) {
        SCOPED_TRACE(name);
        key(QString::fromLatin1(name));
        QThread::msleep(1500);
        const View v = look(normal);
        EXPECT_EQ(v.surface[1].frame, paused.surface[1].frame) << "the key moved the recording behind the dialog";
    }
    EXPECT_EQ(describe(id).client, normal);
    // Escape closes the list, then the dialog.
    key(QStringLiteral("Escape"));
    QThread::msleep(500);
    EXPECT_TRUE(waitForWindow(pid, isLanguageDialog, 300)) << "Escape closed more than the list";
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(gone(isLanguageDialog, 3000)) << "Escape did not close the dialog";
    QThread::msleep(800);
    screenshot("keys-04-dialog-closed.png");

    // The window active again: Space plays on, Right steps forward, Return
    // and Escape go into and out of full screen.
    const View before = look(normal);
    key(QStringLiteral("space"));
    const View resumed = lookUntil(normal, 4000, [&before](const View& v) {
        return v.surface[1].valid() && v.surface[1].frame >= before.surface[1].frame + fps;
    });
    EXPECT_GE(resumed.surface[1].frame, before.surface[1].frame + fps) << "Space did not play on";
    key(QStringLiteral("Right"));
    const View stepped = lookUntil(normal, 4000, [&resumed](const View& v) {
        return v.surface[1].valid() && v.surface[1].frame >= resumed.surface[1].frame + 4 * fps;
    });
    EXPECT_GE(stepped.surface[1].frame, resumed.surface[1].frame + 4 * fps) << "Right did not step forward";
    key(QStringLiteral("Return"));
    QThread::msleep(1500);
    screenshot("keys-05-full-screen.png");
    EXPECT_EQ(describe(id).client, QRect(0, 0, 1920, 1080)) << "Return did not go full screen";
    key(QStringLiteral("Escape"));
    QThread::msleep(1500);
    EXPECT_EQ(describe(id).client.size(), normal.size()) << "Escape did not leave full screen";
}

TEST_F(RoadStepsX11Test, TimelineKeysAndTheNextRecordingFollowThePicture)
{
    constexpr int fps = enginetest::kFps;
    XWindow window;
    openFolderAndPlayFirst(&window);
    ASSERT_FALSE(HasFatalFailure());
    const QRect client = window.client;

    // Every surface shows its own channel, the floating windows included.
    const View start = lookUntil(client, 10000, [](const View& v) { return ownChannels(v) && v.surface[0].frame >= fps / 2; });
    screenshot("steps-01-playing.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(start.surface[i].valid()) << "no readable picture";
        EXPECT_EQ(start.surface[i].channel, i + 1);
    }
    ASSERT_TRUE(start.surface[0].valid());
    const QImage firstName = start.fileName;

    // The picture runs on and the timeline follows it.
    QThread::msleep(1500);
    const View later = look(client);
    ASSERT_TRUE(later.surface[0].valid());
    EXPECT_GE(later.surface[0].frame - start.surface[0].frame, fps) << "the picture stands still";
    EXPECT_GT(later.played, start.played + 20) << "the timeline stands still";

    // One groove pixel is this many frames of the recording.
    const double framesPerPixel = double(kSeconds * fps) / FirstLayout::timelineRow.width();

    // A key's five-second step, read from the main surface: the controller
    // starts from the time it last took from the engine (up to 750 ms behind
    // the picture), and the picture runs on while the test looks.
    struct Step
    {
        const char* key;
        int frames;  // the step
    };
    const Step steps[] = {{"Right", 5 * fps}, {"Left", -5 * fps}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        QElapsedTimer clock;
        const View before = look(client);
        clock.start();
        ASSERT_TRUE(before.surface[0].valid());
        key(QString::fromLatin1(step.key));
        const int from = before.surface[0].frame;
        // Done once every surface shows the new place.
        const View after = lookUntil(client, 4000, [&](const View& v) {
            if (!ownChannels(v) || std::abs(v.surface[0].frame - from - step.frames) >= 2 * fps)
                return false;
            return std::abs(v.surface[1].frame - v.surface[0].frame) < fps
                   && std::abs(v.surface[2].frame - v.surface[0].frame) < fps;
        });
        const double ran = clock.elapsed() * fps / 1000.0;
        const int moved = after.surface[0].frame - from;
        EXPECT_GE(moved, step.frames - fps) << "from frame " << from;
        EXPECT_LE(moved, step.frames + ran + fps / 2) << "from frame " << from;
        // The timeline jumps with the picture (it shows the time taken from
        // the engine every half second, so it may lag the picture a little).
        EXPECT_NEAR(after.played * framesPerPixel, after.surface[0].frame, 1.5 * fps)
            << "played pixels " << before.played << " -> " << after.played;
        // The floating windows took the same step.
        for (int i = 1; i < 3; ++i) {
            EXPECT_TRUE(after.surface[i].valid()) << "surface " << i;
            EXPECT_NEAR(after.surface[i].frame, after.surface[0].frame, fps) << "surface " << i;
        }
        QThread::msleep(1000);
    }
    screenshot("steps-02-after-keys.png");

    // The first recording plays out and the next one starts by itself, from
    // its first second, under its own name.
    int highest = 0;
    const View next = lookUntil(client, (kSeconds + 10) * 1000, [&](const View& v) {
        if (v.surface[0].valid())
            highest = std::max(highest, v.surface[0].frame);
        return highest >= (kSeconds - 1) * fps && v.surface[0].valid() && v.surface[0].frame < 2 * fps;
    });
    screenshot("steps-03-next-recording.png");
    EXPECT_GE(highest, (kSeconds - 1) * fps) << "the first recording did not reach its end";
    ASSERT_TRUE(next.surface[0].valid());
    EXPECT_LT(next.surface[0].frame, 2 * fps) << "the next recording did not start";
    EXPECT_NE(next.fileName, firstName) << "the title bar still names the first recording";
    const View running = lookUntil(client, 5000, [](const View& v) { return ownChannels(v) && v.surface[0].frame >= 2 * fps; });
    screenshot("steps-04-next-playing.png");
    EXPECT_TRUE(ownChannels(running)) << "the next recording's channels are not on their surfaces";
    EXPECT_GE(running.surface[0].frame, 2 * fps) << "the next recording does not play on";

    // A click on the first floating window brings its channel to the main
    // surface and the main one into the window, whole; a second click puts
    // them back.
    struct Swap
    {
        int channel[3];  // on the main surface, the first and the second floating window
    };
    const Swap swaps[] = {{{2, 1, 3}}, {{1, 2, 3}}};
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.channel[0]);
        click(client.topLeft() + FirstLayout::subScene[0].center());
        const View v = lookUntil(client, 4000, [&swap](const View& v) {
            for (int i = 0; i < 3; ++i)
                if (!v.surface[i].valid() || v.surface[i].channel != swap.channel[i])
                    return false;
            return true;
        });
        screenshot(QStringLiteral("steps-05-swap-%1.png").arg(swap.channel[0]).toUtf8().constData());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(v.surface[i].valid()) << "no whole picture with a readable code";
            EXPECT_EQ(v.surface[i].channel, swap.channel[i]);
            EXPECT_NEAR(v.surface[i].frame, v.surface[0].frame, fps);
        }
    }
}

}  // namespace
