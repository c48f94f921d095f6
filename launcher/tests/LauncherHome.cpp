#include "LauncherHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSettings>

#include <QThread>

#include <zlib.h>

namespace {

QString testTmp()
{
    const QString base = qEnvironmentVariable("HMX_TEST_TMP", QDir::tempPath());
    QDir().mkpath(base);
    return base;
}

bool copyExecutable(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to)
        && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                         | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                         | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

}  // namespace

LauncherHome::LauncherHome(Viewer viewer)
    : dir(testTmp() + QStringLiteral("/launcher-XXXXXX"))
{
    auto* random = QRandomGenerator::global();
    address = QStringLiteral("127.%1.%2.%3")
                  .arg(random->bounded(1, 255))
                  .arg(random->bounded(1, 255))
                  .arg(random->bounded(2, 255));
    for (const QString& sub : {prog(), tmp(), runtime(), home(), downloads(), appData(), QFileInfo(store()).path()})
        QDir().mkpath(sub);
    QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    copyExecutable(QStringLiteral(LAUNCHER_PROGRAM), prog() + QStringLiteral("/launcher"));
    if (viewer == FakeViewer)
        copyExecutable(QStringLiteral(FAKE_VIEWER_PROGRAM), prog() + QStringLiteral("/NEVKO DASHCAM VIEWER"));
    // Hosts that refuse at once: no network unless a test opens it.
    preset({{"checkHost1", address}, {"checkHost2", address}, {"logUploadHost", address}});
}

QString LauncherHome::appData() const
{
    return root() + QStringLiteral("/data/com.dorvu.orvilo3.trelvis/NEVKO DASHCAM VIEWER");
}

QString LauncherHome::store() const
{
    return root() + QStringLiteral("/config/dorvu/trelvis.conf");
}

void LauncherHome::preset(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QSettings settings(store(), QSettings::IniFormat);
    for (const auto& v : values)
        settings.setValue(QString::fromLatin1(v.first), v.second);
    settings.sync();
}

QVariant LauncherHome::stored(const char* key) const
{
    QSettings settings(store(), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(key));
}

QByteArray LauncherHome::log() const
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList LauncherHome::logMessages() const
{
    QStringList out;
    const QString tag = QStringLiteral(":: [SERVER] ");
    for (const QString& line : QString::fromUtf8(log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int at = line.indexOf(tag);
        out << (at < 0 ? line : line.mid(at + tag.size()));
    }
    return out;
}

QStringList LauncherHome::transcript() const
{
    QFile f(transcriptPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void LauncherHome::waitForTranscript(int lines) const
{
    QElapsedTimer clock;
    clock.start();
    while (transcript().size() < lines && clock.elapsed() < 10000)
        QThread::msleep(20);
}

QProcessEnvironment LauncherHome::environment(const QString& script) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("TMPDIR"), tmp());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    env.insert(QStringLiteral("FAKE_VIEWER_TRANSCRIPT"), transcriptPath());
    env.insert(QStringLiteral("FAKE_VIEWER_SCRIPT"), script);
    return env;
}

void LauncherHome::start(QProcess& launcher, const QString& script) const
{
    launcher.setProcessEnvironment(environment(script));
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(prog() + QStringLiteral("/launcher"), QStringList());
}

LauncherHome::Result LauncherHome::run(const QString& script, int timeoutMs)
{
    QProcess launcher;
    QElapsedTimer clock;
    clock.start();
    start(launcher, script);
    Result r;
    r.finished = launcher.waitForFinished(timeoutMs);
    r.ms = clock.elapsed();
    if (!r.finished) {
        launcher.kill();
        launcher.waitForFinished(5000);
        return r;
    }
    r.code = launcher.exitCode();
    r.status = launcher.exitStatus();
    return r;
}

bool LauncherHome::openNetwork()
{
    checkHost = std::make_unique<QTcpServer>();
    return checkHost->listen(QHostAddress(address), 443);
}

void LauncherHome::useServices(int httpPort)
{
    preset({{"launcherUpdateService", QStringLiteral("http://%1:%2").arg(address).arg(httpPort)}});
}

PythonServer::PythonServer(const char* script, const QStringList& args)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(LAUNCHER_TEST_DIR "/") + QLatin1String(script)} + args);
    if (!process.waitForStarted(5000))
        return;
    while (process.waitForReadyRead(10000)) {
        if (!process.canReadLine())
            continue;
        words = QString::fromUtf8(process.readLine()).trimmed().split(QLatin1Char(' '));
        ready = words.value(0) == QLatin1String("ready");
        return;
    }
}

PythonServer::~PythonServer()
{
    process.kill();
    process.waitForFinished(5000);
}

bool inOrder(const QStringList& lines, const QStringList& expected, QString* missing)
{
    int at = 0;
    for (const QString& want : expected) {
        while (at < lines.size() && lines.at(at) != want)
            ++at;
        if (at == lines.size()) {
            if (missing)
                *missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

QByteArray gunzip(const QString& path)
{
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return "<cannot open>";
    QByteArray out;
    char block[4096];
    int n = 0;
    while ((n = gzread(in, block, sizeof block)) > 0)
        out.append(block, n);
    gzclose(in);
    return out;
}
