/*
 * Gives a test process its own folders, settings store and log, and takes them away at the end.
 * prepareProcess works on environment variables and so has to run before the application object
 * exists, as Qt reads them when it starts. setUpApplication then fills the static settings that
 * the viewer's code uses, and tearDownProcess releases the store before it removes the folders.
 * The root path kept here links these steps.
 */
#include "ViewerTestEnv.h"

#include "DBG.h"
#include "ProgramIdentity.h"
#include "SettingInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until prepareProcess has made the folder. tearDownProcess checks this, because QDir takes
// an empty path as the current folder and would delete that.
std::string g_root;

// A folder that already exists is accepted with the mode it has; other failures end the process
// with code 2.
void makeDir(const std::string& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

}  // namespace

namespace ViewerTestEnv {

void prepareProcess()
{
    const char* base = std::getenv("HMX_TEST_TMP");
    // A variable that is set but empty counts as not set.
    std::string parent = base && *base ? base : "/tmp";
    QDir().mkpath(QString::fromStdString(parent));
    std::string templ = parent + "/viewer-XXXXXX";
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real path
    // afterwards.
    if (!::mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    g_root = templ;

    const struct { const char* var; const char* dir; mode_t mode; } folders[] = {
        {"HOME", "home", 0755},
        {"XDG_CONFIG_HOME", "config", 0755},
        {"XDG_DATA_HOME", "data", 0755},
        {"XDG_CACHE_HOME", "cache", 0755},
        {"XDG_RUNTIME_DIR", "runtime", 0700},  // Qt wants it private
        {"TMPDIR", "tmp", 0755},
    };
    // These values replace what the caller's environment had, while the platform below is only a
    // default.
    for (const auto& f : folders) {
        const std::string path = g_root + "/" + f.dir;
        makeDir(path, f.mode);
        ::setenv(f.var, path.c_str(), 1);
    }
    // A suite that needs a real display sets QT_QPA_PLATFORM=xcb in its ENV.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 1);
    // Chromium refuses to run as root with its sandbox on.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

void setUpApplication()
{
    // The names come first because Qt builds the application-data path below from them.
    QApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kApplicationName));
    QApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganizationName));
    QApplication::setOrganizationDomain(QString::fromLatin1(ProgramIdentity::kOrganizationDomain));

    SettingInfo::programSetting = new QSettings(QString::fromLatin1(ProgramIdentity::kStoreOrganization),
                                                QString::fromLatin1(ProgramIdentity::kStoreApplication));
    SettingInfo::serverAppPath = QApplication::applicationDirPath();
    SettingInfo::clientAppPath = SettingInfo::serverAppPath;
    SettingInfo::appDataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(SettingInfo::appDataPath);
    DBG::state = 5;

    SettingInfo::translator = new QTranslator;
    QApplication::installTranslator(SettingInfo::translator);
}

void tearDownProcess()
{
    // Deleting the store writes its pending changes, so it has to happen while the folder is still
    // there.
    delete SettingInfo::programSetting;
    SettingInfo::programSetting = nullptr;
    if (!std::getenv("HMX_KEEP_TEST_TMP") && !g_root.empty())
        QDir(QString::fromStdString(g_root)).removeRecursively();
}

QString rootPath()
{
    return QString::fromStdString(g_root);
}

QString builtResourcePath()
{
    return QDir::cleanPath(QApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

// A log that is missing or cannot be opened gives an empty list.
QStringList logLines()
{
    QFile file(QString::fromStdString(DBG::getLogPath()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A log ending in a line feed splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void clearLog()
{
    QFile::remove(QString::fromStdString(DBG::getLogPath()));
}

}  // namespace ViewerTestEnv
