#include "TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

TestVolumes::TestVolumes()
    : dir(QDir::tempPath() + QStringLiteral("/volumes-XXXXXX"))
{
    hadRoot = qEnvironmentVariableIsSet("HMX_VOLUMES_ROOT");
    savedRoot = qgetenv("HMX_VOLUMES_ROOT");
    QDir().mkpath(root());
    qputenv("HMX_VOLUMES_ROOT", QFile::encodeName(root()));
}

TestVolumes::~TestVolumes()
{
    for (int i = mounted.size() - 1; i >= 0; --i)
        unmount(mounted.at(i));
    if (hadRoot)
        qputenv("HMX_VOLUMES_ROOT", savedRoot);
    else
        qunsetenv("HMX_VOLUMES_ROOT");
}

QString TestVolumes::root() const
{
    return dir.path() + QStringLiteral("/media");
}

bool TestVolumes::run(const QString& program, const QStringList& args, QString* why)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // fusefat stays in the foreground only with -f; without it, it forks
    // and its parent returns once the mount is up.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (why)
            *why = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
        return false;
    }
    return true;
}

QString TestVolumes::mountTmpfs(const QString& name, qint64 bytes, QString* why)
{
    return mountTmpfsAt(root() + QLatin1Char('/') + name, bytes, why);
}

QString TestVolumes::mountTmpfsAt(const QString& path, qint64 bytes, QString* why)
{
    QDir().mkpath(path);
    if (!run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), path},
             why))
        return QString();
    mounted << path;
    return path;
}

QString TestVolumes::mountFat(const QString& name, QString* why)
{
    const QString path = root() + QLatin1Char('/') + name;
    const QString image = dir.path() + QLatin1Char('/') + name + QStringLiteral(".img");
    QDir().mkpath(path);
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
        *why = QStringLiteral("cannot make ") + image;
        return QString();
    }
    file.close();
    if (!run(QStringLiteral("mkfs.vfat"), {QStringLiteral("-n"), name.left(11).toUpper(), image}, why)
        || !run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, path}, why))
        return QString();
    mounted << path;
    return path;
}

QString TestVolumes::bindSystemFolder(const QString& name, QString* why)
{
    const QString source = dir.path() + QLatin1Char('/') + name + QStringLiteral("-source");
    const QString path = root() + QLatin1Char('/') + name;
    QDir().mkpath(source);
    QDir().mkpath(path);
    if (!run(QStringLiteral("mount"), {QStringLiteral("--bind"), source, path}, why))
        return QString();
    mounted << path;
    return path;
}

QString TestVolumes::plainFolder(const QString& name)
{
    const QString path = root() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

bool TestVolumes::remountReadOnly(const QString& path)
{
    return run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), path});
}

bool TestVolumes::unmount(const QString& path)
{
    if (!mounted.contains(path))
        return false;
    // A FUSE server may still be busy for a moment after the last write.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (run(QStringLiteral("umount"), {path})) {
            mounted.removeOne(path);
            return true;
        }
        QThread::msleep(100);
    }
    run(QStringLiteral("umount"), {QStringLiteral("-l"), path});
    mounted.removeOne(path);
    return false;
}

bool TestVolumes::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray TestVolumes::fixture(const QString& model)
{
    QFile file(qEnvironmentVariable("HMX_CONFIG_FIXTURES") + QLatin1Char('/') + model + QStringLiteral(".bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
