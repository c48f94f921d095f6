// The built launcher beside the real viewer in the program folder, on a
// private X server: the viewer it starts greets it over the link, and when
// the user closes the viewer's window the launcher ends with it.

#include "LauncherHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

// A program that runs longer than ten seconds is killed, and one that cannot be started gives an
// empty string. The exit code is not passed on, so callers notice a failure only by missing
// output.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        p.kill();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QString home(const char* sub)
{
    return qEnvironmentVariable("HOME") + QLatin1Char('/') + QLatin1String(sub);
}

// Reads the file anew on each call, so two calls can differ while the launcher or viewer still
// writes. A log that does not exist yet reads as empty.
QByteArray readLog()
{
    QFile f(qEnvironmentVariable("XDG_DATA_HOME")
            + QStringLiteral("/com.dorvu.orvilo3.trelvis/NEVKO DASHCAM VIEWER/playerStatus.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The viewer is the launcher's only child.
qint64 childOf(qint64 pid)
{
    // The kernel lists children by the thread that started them. The pid stands for both numbers
    // in the path because the main thread's id equals the process id.
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // "4312 " gives 4312. An empty list gives one empty piece and so 0, which the caller takes as
    // no child yet.
    return f.readAll().trimmed().split(' ').value(0).toLongLong();
}

struct Window
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Asks xdotool for the visible windows of the process and xwininfo for the geometry of each. Empty
// output from either tool ends as no window, so the caller can simply ask again.
std::optional<Window> mainWindowOf(qint64 pid)
{
    const QStringList ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        // A label that is not found gives 0. The match is case-sensitive, so "Width" does not hit
        // xwininfo's "Border width" line, and the optional minus covers a window that starts left
        // of or above the screen.
        auto number = [&info](const char* label) {
            return QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        const Window w{number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                       number("Height")};
        // The exact size tells the main window from any other window the process shows.
        if (w.width == 1366 && w.height == 768 && info.contains(QStringLiteral("IsViewable")))
            return w;
    }
    return std::nullopt;
}

void presetStore(std::initializer_list<std::pair<const char*, QString>> values)
{
    QSettings store(QStringLiteral("dorvu"), QStringLiteral("trelvis"));
    for (const auto& v : values)
        store.setValue(QString::fromLatin1(v.first), v.second);
    // The launcher is a separate process, so the values must be on disk before it starts.
    store.sync();
}

// Starts the launcher and waits for the main window of the viewer it starts.
std::optional<Window> startAndWaitForViewer(QProcess& launcher, qint64* viewer)
{
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    // A viewer that still looks for the link in its temporary folder finds
    // it there too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), env.value(QStringLiteral("XDG_RUNTIME_DIR")));
    launcher.setProcessEnvironment(env);
    launcher.start(QStringLiteral(LAUNCHER_PROGRAM), QStringList());
    // This return comes before *viewer is written, so the caller's own value stays in it.
    if (!launcher.waitForStarted(5000))
        return std::nullopt;
    std::optional<Window> window;
    *viewer = 0;
    QElapsedTimer clock;
    clock.start();
    // The child's pid is kept once found, and later rounds look only for its window. The limit is
    // tested between rounds, and a round may itself wait for the tools, so the whole wait can run
    // past 30 seconds.
    while (!window && clock.elapsed() < 30000) {
        QThread::msleep(200);
        *viewer = *viewer ? *viewer : childOf(launcher.processId());
        if (*viewer)
            window = mainWindowOf(*viewer);
    }
    return window;
}

}  // namespace

TEST(LauncherX11Test, StartsTheRealViewerServesItsGreetingAndEndsWithIt)
{
    // Nothing listens on port 443 of this address: no network, no update.
    presetStore({{"agreement", QStringLiteral("1")}, {"checkHost1", QStringLiteral("127.0.0.1")},
                 {"checkHost2", QStringLiteral("127.0.0.1")}});
    QProcess launcher;
    qint64 viewer = 0;
    const std::optional<Window> window = startAndWaitForViewer(launcher, &viewer);
    ASSERT_TRUE(window) << "the viewer's window did not appear\n" << readLog().toStdString();

    // One copy of the log serves all three searches, so that the positions can be compared.
    const QString log = QString::fromUtf8(readLog());
    const int listening = log.indexOf(QStringLiteral(":: [SERVER] Socket is listening now!"));
    const int started = log.indexOf(QStringLiteral(":: [SERVER] Process Started"));
    const int greeted = log.indexOf(QStringLiteral(":: [SERVER] HelloLauncher\n"));
    // A missing line has position -1. As the first must be at 0 or later and each next one further
    // on, the three checks together prove that all the lines are there and in this order.
    EXPECT_GE(listening, 0);
    EXPECT_LT(listening, started);
    EXPECT_GT(greeted, started) << log.toStdString();
    // The presets above hold no id, so the run has to have stored one.
    EXPECT_FALSE(QSettings(QStringLiteral("dorvu"), QStringLiteral("trelvis"))
                     .value(QStringLiteral("id"))
                     .toString()
                     .isEmpty());

    // The picture is optional and takes the whole screen, not just the window.
    const QString shots = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!shots.isEmpty()) {
        QThread::msleep(1500);  // let the window paint its panels
        QDir().mkpath(shots);
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                       shots + QStringLiteral("/launcher-viewer.png")});
    }

    // The close button sits at the right end of the title bar, 36 by 36.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(window->x + window->width - 18),
                                    QString::number(window->y + 18), QStringLiteral("click"), QStringLiteral("1")});
    // The click went to the middle of the button, 18 pixels in from the right and top edges: 1348,
    // 18 for a window at 0, 0. A launcher still running has no exit status or code to check, hence
    // the assertion.
    ASSERT_TRUE(launcher.waitForFinished(20000)) << "the launcher outlived the viewer";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/RZ3CommService")));
}

TEST(LauncherX11Test, ACrashOfTheRealViewerSendsItsLogWhenAllowed)
{
    // The last number runs from 2 to 251, for example 73 for pid 4321. Test processes running side
    // by side thus mostly get different loopback addresses and can use the same port.
    const QString address = QStringLiteral("127.0.9.%1").arg(QCoreApplication::applicationPid() % 250 + 2);
    const QString root = home("ftp-root");
    QDir().mkpath(root);
    PythonServer upload("ftp_server.py", {address, QStringLiteral("4422"), QStringLiteral("trelvis"),
                                          QStringLiteral("x11-pass:1"), root});
    // The server has to be up before the launcher starts, as the launcher is given its address
    // below.
    ASSERT_TRUE(upload.ok());
    presetStore({{"agreement", QStringLiteral("5")}, {"checkHost1", QStringLiteral("127.0.0.1")},
                 {"checkHost2", QStringLiteral("127.0.0.1")}, {"logUploadHost", address},
                 {"logUploadPassword", QStringLiteral("x11-pass:1")}});
    QProcess launcher;
    qint64 viewer = 0;
    // Waiting for the main window before the signal gives the viewer time to write the log lines
    // that are looked for below.
    ASSERT_TRUE(startAndWaitForViewer(launcher, &viewer)) << readLog().toStdString();

    ::kill(static_cast<pid_t>(viewer), SIGSEGV);
    // The folder is listed right after this, so the upload has to be complete by the time the
    // launcher exits.
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 0);
    const QStringList sent = QDir(root).entryList(QDir::Files);
    // Exactly one file may arrive. The test stops here otherwise, because the first entry is
    // opened next.
    ASSERT_EQ(sent.size(), 1) << readLog().toStdString();
    const QByteArray inside = gunzip(root + QLatin1Char('/') + sent.at(0));
    // The viewer's own lines are in it, up to the launcher's crash report.
    EXPECT_TRUE(inside.contains("[MainWindow]: Enter MainWindow class."));
    EXPECT_TRUE(inside.contains(":: [SERVER] process is finished cause it Crashed"));
    // The log can grow after it was packed, so the sent text is compared with only as many bytes
    // from the start of the file.
    EXPECT_EQ(readLog().left(inside.size()), inside);
    // Searching for the part before the colon also finds a password that was logged only up to
    // there.
    EXPECT_FALSE(readLog().contains("x11-pass"));
}
