// Whole runs of the built program on a private X server with a window
// manager: splash, agreement dialog, the main window in its place, and what
// closing it leaves behind.  Screenshots go to $HMX_SHOT_DIR when it is set.

#include "ProgramIdentity.h"
#include "WindowTestSupport.h"
#include "X11Drive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace WindowTestSupport;
using namespace X11Drive;

// Starts the built program on the X server in the given home.
void startIn(const ProgramHome& home, QProcess& program)
{
    // The environment must be set before the start, as a running process does not take up later
    // changes.
    program.setProcessEnvironment(home.environment(QStringLiteral("xcb")));
    // What the program writes to its error output appears in the test's own output, which helps
    // when a run fails.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(ProgramHome::programPath(), QStringList());
}

// Windows are told apart by the size of their client area alone, so this matches only while the
// main window has its starting size.
bool isMainWindow(const XWindow& w)
{
    return w.client.size() == QSize(1366, 768);
}

bool isSplash(const XWindow& w)
{
    return w.client.size() == QSize(640, 360);
}

// The close button sits at the right end of the title bar, 36 by 36.
void clickClose(const XWindow& window)
{
    // Half of the button's 36 pixels in from the right and down from the top hits its centre: for
    // a window 1366 wide that is x + 1348, y + 18.
    const QPoint at = window.client.topLeft() + QPoint(window.client.width() - 18, 18);
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("mousemove"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"),
                                               QStringLiteral("1")});
}

// The first lines must match one by one, because nothing else may be logged between them. Later
// lines are only checked for their order, so others may stand in between.
void expectStartUpLog(const QList<LogLine>& log)
{
    const QStringList head = {
        QStringLiteral("--------------------------------------------------"),
        QStringLiteral(" This is log file to record Player status."),
        QStringLiteral(" This file should not collect user's information."),
        QStringLiteral("--------------------------------------------------"),
        QStringLiteral("[Main]: Program is run."),
        QStringLiteral("[Main]: Main Function start now."),
        QStringLiteral("[Main]: QApplication start.."),
        QStringLiteral("[Main]: Set Splash image..."),
        QStringLiteral("Complete! "),
        QStringLiteral("[Main]: Set Translation file..."),
        QStringLiteral("[Main]: MainWindow start now!"),
        QStringLiteral("[MainWindow]: Enter MainWindow class."),
    };
    // Leaves this function if the log is too short; otherwise the loop would read past its end.
    // The calling test goes on.
    ASSERT_GE(log.size(), head.size());
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ(log.at(i).message, head.at(i)) << "line " << i;
    QString missing;
    EXPECT_TRUE(inOrder(log,
                        {QStringLiteral("N: Error = ServerNotFoundError"), QStringLiteral("Start to set UI"),
                         QStringLiteral("[TopBar]: Enter TopBar class."), QStringLiteral("UI Making Complete!"),
                         QStringLiteral("create mainWindow success"),
                         QStringLiteral("MainWindow::CheckClientVersion")},
                        &missing))
        << missing.toStdString();
}

// Call this only after the program has ended, since the values are written and the files removed
// on the way out. The window passed in is the one found before closing, and its position must come
// back as geoX and geoY, so it must not be moved in between.
void expectSavedOnClose(const ProgramHome& home, const XWindow& window, int language, const char* agreement,
                        int volume = 50)
{
    // A new QSettings on the program's file reads what reached the disk.
    QSettings store(home.store(), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("width")).toInt(), 1366);
    EXPECT_EQ(store.value(QStringLiteral("height")).toInt(), 768);
    EXPECT_EQ(store.value(QStringLiteral("geoX")).toInt(), window.client.x());
    EXPECT_EQ(store.value(QStringLiteral("geoY")).toInt(), window.client.y());
    EXPECT_EQ(store.value(QStringLiteral("language")).toInt(), language);
    EXPECT_EQ(store.value(QStringLiteral("volume")).toInt(), volume);
    EXPECT_EQ(store.value(QStringLiteral("mute")).toBool(), false);
    EXPECT_TRUE(store.contains(QStringLiteral("snapshotPath")));
    EXPECT_TRUE(store.contains(QStringLiteral("videoPath")));
    EXPECT_EQ(store.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.8"));
    EXPECT_EQ(store.value(QStringLiteral("agreement")).toString(), QString::fromLatin1(agreement));
    // An ordinary close takes the log and the work folders with it, so callers have to check the
    // log before they close the window.
    EXPECT_FALSE(QFile::exists(home.data() + QStringLiteral("/playerStatus.txt")));
    for (const char* folder : {"Thumbs", "Snapshot", "CONFIG"})
        EXPECT_FALSE(QFile::exists(home.data() + QLatin1Char('/') + QLatin1String(folder))) << folder;
}

// Hosts that refuse at once, so that the start-up update check stays local.
const std::pair<const char*, QVariant> kLocalHosts[] = {
    {"checkHost1", QStringLiteral("127.0.0.1")},
    {"checkHost2", QStringLiteral("127.0.0.1")},
};

// Follows one run from an empty agreement to a clean exit. The order matters: dialog and splash
// first, no main window until the dialog is answered, then the window without the splash.
TEST(ViewerX11Test, FirstStartAsksForAgreementOverTheSplashThenShowsTheWindow)
{
    ProgramHome home;
    home.preset({kLocalHosts[0], kLocalHosts[1]});
    // Declared after the home and so destroyed before it: when an assertion leaves the test early,
    // QProcess kills the program while its home object still exists.
    QProcess program;
    startIn(home, program);
    ASSERT_TRUE(program.waitForStarted(10000));

    // The result may be empty, so each search is asserted before the window is used.
    const auto dialog = waitForWindow(program.processId(), [](const XWindow& w) {
        return w.name == QLatin1String("Privacy Agreement");
    });
    ASSERT_TRUE(dialog) << "the agreement dialog did not open";
    const auto splash = waitForWindow(program.processId(), isSplash, 3000);
    ASSERT_TRUE(splash) << "no splash behind the dialog";
    // The screen is taken to be 1920 by 1080. QRect rounds down, so the expected centre is (959,
    // 539).
    EXPECT_EQ(splash->client.center(), QRect(0, 0, 1920, 1080).center());
    // Proving that something does not appear takes a wait: the test fails if the main window turns
    // up within this half second.
    EXPECT_FALSE(waitForWindow(program.processId(), isMainWindow, 500)) << "the window shows before the gate";
    QThread::msleep(500);
    screenshot("01-first-start-agreement.png");

    // The key press goes to the active window, so the dialog has to be activated first; --sync
    // makes xdotool wait until that has happened.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog->id});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    const auto window = waitForWindow(program.processId(), isMainWindow);
    ASSERT_TRUE(window) << "the main window did not show";
    // The window's frame is centred on the screen: (1920 - 1366) / 2 = 277 and (1080 - 768) / 2 =
    // 156.
    EXPECT_EQ(window->frameOrigin, QPoint(277, 156));
    EXPECT_FALSE(waitForWindow(program.processId(), isSplash, 300)) << "the splash stayed";
    QThread::msleep(800);
    screenshot("02-main-window.png");
    // Has to come before the click on the close button, because closing removes the log.
    expectStartUpLog(home.log());

    // Work folders made during the run go at exit.
    QDir().mkpath(home.data() + QStringLiteral("/Snapshot"));
    // Puts a folder inside CONFIG, so the check after the exit also shows that a folder with
    // contents is removed.
    QDir().mkpath(home.data() + QStringLiteral("/CONFIG/sub"));
    clickClose(*window);
    ASSERT_TRUE(program.waitForFinished(15000)) << "closing did not end the program";
    // Asked beside the exit code, which means nothing when the process has crashed.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Accepting in the dialog is expected to store "7", whereas the stored "1" of the next test
    // must come back unchanged.
    expectSavedOnClose(home, *window, 0, "7");
}

// With an agreement already stored, the start must skip the dialog, and the stored language,
// volume and folders must survive a run that changes none of them.
TEST(ViewerX11Test, StoredAgreementAndKoreanStartStraightIntoTheWindow)
{
    ProgramHome home;
    // Export folders of an earlier run: one still there, one on a stick
    // that was taken out.
    const QString homeFolder = home.environment(QStringLiteral("xcb")).value(QStringLiteral("HOME"));
    const QString chosen = homeFolder + QStringLiteral("/chosen videos");
    // The folder must exist before the start; otherwise it would be replaced by the default like
    // the missing one. Its name holds a blank, so the path is also checked for coming back whole.
    ASSERT_TRUE(QDir().mkpath(chosen));
    home.preset({kLocalHosts[0], kLocalHosts[1], {"agreement", QStringLiteral("1")}, {"language", 1},
                 {"volume", 35}, {"videoPath", chosen}, {"snapshotPath", QStringLiteral("/nonexistent-stick/DCIM")}});
    QProcess program;
    startIn(home, program);
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto window = waitForWindow(program.processId(), isMainWindow);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frameOrigin, QPoint(277, 156));
    // Runs after the main window has been found, so a dialog opening late over the window would be
    // caught too.
    EXPECT_FALSE(waitForWindow(program.processId(), [](const XWindow& w) {
        return w.name == QLatin1String("Privacy Agreement");
    }, 300));
    QThread::msleep(800);
    screenshot("03-korean-window.png");
    expectStartUpLog(home.log());

    clickClose(*window);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitCode(), 0);
    // The control bar loads the stored volume; the exit saves it back.
    expectSavedOnClose(home, *window, 1, "1", 35);
    // A run without an export keeps the folders; the gone one became the default.
    QSettings store(home.store(), QSettings::IniFormat);
    // Compared as standard strings, which GoogleTest prints as readable text when they differ.
    EXPECT_EQ(store.value(QStringLiteral("videoPath")).toString().toStdString(), chosen.toStdString());
    EXPECT_EQ(store.value(QStringLiteral("snapshotPath")).toString().toStdString(),
              (homeFolder + QStringLiteral("/Pictures/NEVKO")).toStdString());
}

// A stored agreement that no agreement writes (a damaged or hand-edited
// store) asks again; refusing then ends the program with code 0 and keeps
// the log.
TEST(ViewerX11Test, DamagedStoredAgreementAsksAgainAndCancelEndsTheProgram)
{
    ProgramHome home;
    // The older version is there to be overwritten: finding "1.0.8" at the end shows that start-up
    // wrote it even though the user refused.
    home.preset({kLocalHosts[0], kLocalHosts[1], {"agreement", QStringLiteral("2")},
                 {"version", QStringLiteral("1.0.6")}});
    QProcess program;
    startIn(home, program);
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto isDialog = [](const XWindow& w) { return w.name == QLatin1String("Privacy Agreement"); };
    const auto dialog = waitForWindow(program.processId(), isDialog);
    ASSERT_TRUE(dialog) << "the agreement dialog did not open";
    EXPECT_EQ(program.state(), QProcess::Running);
    QThread::msleep(500);
    screenshot("04-damaged-agreement.png");

    // Cancel, then OK on the message that the program cannot be used.
    click(dialog->client.topLeft() + QPoint(135, 520));
    // The message is recognised by what it is not: a window of the program other than the dialog,
    // the splash and the main window. The dialog's id is needed because it may still be open.
    const auto message = waitForWindow(program.processId(), [&dialog](const XWindow& w) {
        return w.id != dialog->id && !isSplash(w) && !isMainWindow(w);
    }, 10000);
    ASSERT_TRUE(message) << "no refusal message";
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), message->id});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(program.waitForFinished(15000)) << "the refusal did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // The version written during start-up and the refusal reached the disk.
    QSettings store(home.store(), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.8"));
    EXPECT_EQ(store.value(QStringLiteral("agreement")).toString(), QStringLiteral("0"));
    // The width is saved when the main window closes, so its absence shows that this run never got
    // that far.
    EXPECT_FALSE(store.contains(QStringLiteral("width")));
    // The log stays, the refusal last, and nothing was built.
    const QList<LogLine> log = home.log();
    // last() on an empty list is not allowed, so the test stops here if there is no log.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().message, QStringLiteral("User disagree to use privacy information for program"));
    EXPECT_TRUE(inOrder(log, {QStringLiteral("[MainWindow]: Enter MainWindow class."), QStringLiteral("Reset agree!")}));
    // A list of one entry simply asks whether the line occurs; it must not, as the interface is
    // built only after the agreement.
    EXPECT_FALSE(inOrder(log, {QStringLiteral("Start to set UI")}));
}

}  // namespace
