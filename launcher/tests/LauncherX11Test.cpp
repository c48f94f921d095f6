// The built launcher beside the real viewer in the program folder, on a
// private X server: the viewer it starts greets it over the link, and when
// the user closes the viewer's window the launcher ends with it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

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

QByteArray readLog()
{
    QFile f(qEnvironmentVariable("XDG_DATA_HOME")
            + QStringLiteral("/com.dorvu.orvilo3.trelvis/NEVKO DASHCAM VIEWER/playerStatus.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The viewer is the launcher's only child.
qint64 childOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().split(' ').value(0).toLongLong();
}

struct Window
{
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Window> mainWindowOf(qint64 pid)
{
    const QStringList ids = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                            QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        auto number = [&info](const char* label) {
            return QRegularExpression(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        const Window w{number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                       number("Height")};
        if (w.width == 1366 && w.height == 768 && info.contains(QStringLiteral("IsViewable")))
            return w;
    }
    return std::nullopt;
}

}  // namespace

TEST(LauncherX11Test, StartsTheRealViewerServesItsGreetingAndEndsWithIt)
{
    // Nothing listens on port 443 of this address: no network, no update.
    {
        QSettings store(QStringLiteral("dorvu"), QStringLiteral("trelvis"));
        store.setValue(QStringLiteral("agreement"), QStringLiteral("1"));
        store.setValue(QStringLiteral("checkHost1"), QStringLiteral("127.0.0.1"));
        store.setValue(QStringLiteral("checkHost2"), QStringLiteral("127.0.0.1"));
        store.sync();
        ASSERT_EQ(store.status(), QSettings::NoError);
    }

    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral(LAUNCHER_PROGRAM), QStringList());
    ASSERT_TRUE(launcher.waitForStarted(5000));

    std::optional<Window> window;
    qint64 viewer = 0;
    QElapsedTimer clock;
    clock.start();
    while (!window && clock.elapsed() < 30000) {
        QThread::msleep(200);
        viewer = viewer ? viewer : childOf(launcher.processId());
        if (viewer)
            window = mainWindowOf(viewer);
    }
    ASSERT_TRUE(window) << "the viewer's window did not appear\n" << readLog().toStdString();

    const QString log = QString::fromUtf8(readLog());
    const int listening = log.indexOf(QStringLiteral(":: [SERVER] Socket is listening now!"));
    const int started = log.indexOf(QStringLiteral(":: [SERVER] Process Started"));
    const int greeted = log.indexOf(QStringLiteral(":: [SERVER] HelloLauncher\n"));
    EXPECT_GE(listening, 0);
    EXPECT_LT(listening, started);
    EXPECT_GT(greeted, started) << log.toStdString();
    EXPECT_FALSE(QSettings(QStringLiteral("dorvu"), QStringLiteral("trelvis"))
                     .value(QStringLiteral("id"))
                     .toString()
                     .isEmpty());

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
    ASSERT_TRUE(launcher.waitForFinished(20000)) << "the launcher outlived the viewer";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(qEnvironmentVariable("TMPDIR") + QStringLiteral("/RZ3CommService")));
}
