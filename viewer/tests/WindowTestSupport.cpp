/*
 * Supports two kinds of main-window test. In-process tests reset the settings store and the shared
 * statics, build a window, and let a polling timer answer the modal dialogs whose nested event
 * loops would otherwise hold the test up. Child-process tests run the built program with its home,
 * settings and data folders redirected into a temporary directory, then read its log there. Log
 * text becomes tag and message pairs, which the counting and ordering checks work on. Any store
 * reset has to come before the window is made, since it also wipes the stored agreement.
 */
#include "WindowTestSupport.h"

#include "AgreementView.h"
#include "AgreementViewForm.h"
#include "AppWindowState.h"
#include "DBG.h"
#include "LocalNetwork.h"
#include "MainWindow.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include "ProgramIdentity.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

namespace WindowTestSupport {

ExitHook::ExitHook()
    : saved(MainWindow::processExit)
{
    // Throwing instead of returning keeps the code after the exit call from running, as a real
    // exit would; the test catches ProcessExit and reads its code.
    MainWindow::processExit = [](int code) { throw ProcessExit{code}; };
}

ExitHook::~ExitHook()
{
    // Runs during stack unwinding too, so the previous handler is back even when ProcessExit
    // leaves the test's scope.
    MainWindow::processExit = saved;
}

void resetStore(std::initializer_list<std::pair<const char*, QVariant>> keys)
{
    QSettings* store = SettingInfo::programSetting;
    store->clear();
    for (const auto& key : keys)
        store->setValue(QString::fromLatin1(key.first), key.second);
    // QSettings holds changes in memory until synced; without this, diskKeys() could still read
    // the file's previous content.
    store->sync();
}

namespace {

// The store file as it is on disk, parsed here: a second QSettings on the
// same file would share the first one's unsynced state.
QMap<QString, QString> diskKeys()
{
    QMap<QString, QString> keys;
    QFile file(SettingInfo::programSetting->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    // Stays false until the [General] header, and any other section header turns it off again, so
    // keys stored under a group are left out.
    bool general = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            general = line == QLatin1String("[General]");
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them: a=b=c gives key a
        // and value b=c.
        const int eq = line.indexOf(QLatin1Char('='));
        if (!general || eq < 0)
            continue;
        QString value = line.mid(eq + 1);
        // Strips one surrounding pair of quotes; escape sequences inside stay as written. The size
        // check keeps a lone quote character, which both starts and ends with a quote, from being
        // cut.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        keys.insert(line.left(eq), value);
    }
    return keys;
}

}  // namespace

QVariant onDisk(const QString& key)
{
    const QMap<QString, QString> keys = diskKeys();
    // An absent key gives an invalid QVariant, while a key stored with an empty value gives a
    // valid one holding an empty string.
    return keys.contains(key) ? QVariant(keys.value(key)) : QVariant();
}

bool onDiskContains(const QString& key)
{
    return diskKeys().contains(key);
}

// Statics outlive a single test within one process, so a value left by one would reach the next.
void resetShared()
{
    using V = SettingInfo::SettingValue;
    V::alwaysDownload = false;
    V::automaticSend = false;
    V::language = 0;
    V::programVersion = QStringLiteral("1.0.8");
    V::sdCardPath.clear();
    SettingInfo::savePathPic.clear();
    SettingInfo::savePathMov.clear();
    LocalNetwork::isEnableComm = false;
    AppWindowState::currentState = AppWindowState::Normal;
    AppWindowState::preState = AppWindowState::Normal;
    PlayerInterface::playInfo = PlayInfo();
    PlayerInterface::viewInfo = ViewInfo();
    PlayerInterface::audioInfo = AudioInfo();
    DBG::NoFailEnd = false;
}

void freshStart()
{
    resetShared();
    resetStore();
    ViewerTestEnv::clearLog();
}

MainWindow* makeWindow()
{
    // Set after any resetStore(), which would clear it. The caller owns the returned window.
    SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QStringLiteral("1"));
    return new MainWindow;
}

QList<LogLine> parseLog(const QStringList& lines)
{
    // For example, "12:34:56.789:: [e] no file" gives tag "e" and message "no file".
    static const QRegularExpression line(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}:: \\[([a-zA-Z]+)\\] (.*)$"));
    QList<LogLine> parsed;
    for (const QString& text : lines) {
        const QRegularExpressionMatch m = line.match(text);
        // Lines of another shape are kept whole with an empty tag, so the result has one entry per
        // input line.
        if (m.hasMatch())
            parsed.append({m.captured(1), m.captured(2)});
        else
            parsed.append({QString(), text});
    }
    return parsed;
}

int countLines(const QList<LogLine>& log, const QString& message)
{
    int n = 0;
    for (const LogLine& line : log)
        n += line.message == message ? 1 : 0;
    return n;
}

// Walks both lists once, taking the earliest match for each wanted message. An empty want is true,
// and missing is written only on failure.
bool inOrder(const QList<LogLine>& have, const QStringList& want, QString* missing)
{
    int at = 0;
    for (const QString& message : want) {
        while (at < have.size() && have.at(at).message != message)
            ++at;
        if (at == have.size()) {
            if (missing)
                *missing = message;
            return false;
        }
        // Steps past the matched line, so a message wanted twice needs two lines: with have a, b,
        // a, wanting a, a succeeds, but wanting b, b runs off the end and reports b.
        ++at;
    }
    return true;
}

QString ProgramHome::config() const
{
    return root.path() + QStringLiteral("/config");
}

QString ProgramHome::data() const
{
    return root.path() + QStringLiteral("/data/") + QLatin1String(ProgramIdentity::kOrganizationName)
        + QLatin1Char('/') + QLatin1String(ProgramIdentity::kApplicationName);
}

QString ProgramHome::store() const
{
    return config() + QStringLiteral("/dorvu/trelvis.conf");
}

void ProgramHome::preset(std::initializer_list<std::pair<const char*, QVariant>> keys) const
{
    QDir().mkpath(config() + QStringLiteral("/dorvu"));
    // Adds to whatever the store already holds; the destructor writes the file when this function
    // returns.
    QSettings s(store(), QSettings::IniFormat);
    for (const auto& k : keys)
        s.setValue(QString::fromLatin1(k.first), k.second);
}

QProcessEnvironment ProgramHome::environment(const QString& platform) const
{
    // Starts from the test's own environment so that variables such as DISPLAY and PATH still
    // reach the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const struct { const char* var; const char* folder; } folders[] = {
        {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"}, {"TMPDIR", "tmp"},
    };
    for (const auto& f : folders) {
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(f.folder);
        // The folders are created as well as named, so the child finds them in place.
        QDir().mkpath(path);
        env.insert(QString::fromLatin1(f.var), path);
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}

bool ProgramHome::startOnX(QProcess& program) const
{
    preset({{"agreement", QStringLiteral("1")},
            {"checkHost1", QStringLiteral("127.0.0.1")},
            {"checkHost2", QStringLiteral("127.0.0.1")}});
    program.setProcessEnvironment(environment(QStringLiteral("xcb")));
    // The child's error output appears in the test's own, while its standard output stays readable
    // through program.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(programPath(), QStringList());
    // True means only that the process is running; its window may not exist yet.
    return program.waitForStarted(10000);
}

void ProgramHome::end(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    // Collects the process after a kill; when it has already finished, this returns at once.
    program.waitForFinished(5000);
}

QList<LogLine> ProgramHome::log() const
{
    QFile file(data() + QStringLiteral("/playerStatus.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Drops empty lines, including the one that splitting yields after the final newline.
    lines.removeAll(QString());
    return parseLog(lines);
}

QString ProgramHome::programPath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/")
                           + QLatin1String(ProgramIdentity::kApplicationName));
}

ModalDriver::ModalDriver(Agreement action, bool download, bool send)
    : action(action)
    , download(download)
    , send(send)
{
    connect(&timer, &QTimer::timeout, this, &ModalDriver::poll);
    // The timer fires inside a dialog's own event loop, which is how poll() gets to run while
    // exec() blocks the caller.
    timer.start(20);
}

void ModalDriver::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages << box->text();
        // Recorded before the box is accepted, because the state of the agreement dialog may
        // change once the box closes. A later message overwrites the value.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<AgreementView*>(w))
                dialogHiddenAtMessage = dialog->isHidden();
        box->accept();
        return;
    }
    auto* dialog = qobject_cast<AgreementView*>(modal);
    // The dialog is still the active modal widget on later polls, so the flag keeps a second click
    // from being queued. One driver thus answers one agreement dialog.
    if (!dialog || sawAgreement)
        return;
    sawAgreement = true;
    // Acted on after this poll returns: a refusal opens a message box, whose
    // loop must see this timer fire again.
    switch (action) {
    case Agreement::Agree:
        dialog->form().cAlwaysDownload->setChecked(download);
        dialog->form().cAutomaticSend->setChecked(send);
        QTimer::singleShot(0, dialog->form().bAgree, &QPushButton::click);
        break;
    case Agreement::Refuse:
        QTimer::singleShot(0, dialog->form().bCancel, &QPushButton::click);
        break;
    case Agreement::Escape:
        QTimer::singleShot(0, dialog, &QDialog::reject);
        break;
    }
}

}  // namespace WindowTestSupport
