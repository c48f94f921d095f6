#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

// One private installation for a launcher run: a program folder with a
// copy of the built launcher and the stand-in viewer under the viewer's
// name, and its own home, settings, data, downloads and temporary folder.
// Each home has a loopback address of its own (127.a.b.c), so that servers
// of parallel tests on the fixed ports never meet.
class LauncherHome
{
public:
    enum Viewer { FakeViewer, NoViewer };
    explicit LauncherHome(Viewer viewer = FakeViewer);

    bool ok() const { return dir.isValid(); }
    QString root() const { return dir.path(); }
    QString prog() const { return root() + QStringLiteral("/prog"); }
    QString tmp() const { return root() + QStringLiteral("/tmp"); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString downloads() const { return home() + QStringLiteral("/Downloads"); }
    QString appData() const;
    QString store() const;
    QString logPath() const { return appData() + QStringLiteral("/playerStatus.txt"); }
    QString runtime() const { return root() + QStringLiteral("/runtime"); }
    QString socketPath() const { return runtime() + QStringLiteral("/RZ3CommService"); }
    QString transcriptPath() const { return root() + QStringLiteral("/transcript.txt"); }
    const QString& loopback() const { return address; }

    void preset(std::initializer_list<std::pair<const char*, QVariant>> values);
    QVariant stored(const char* key) const;
    QByteArray log() const;
    QStringList logMessages() const;  // the log's lines without time and tag
    QStringList transcript() const;
    // Waits up to 10 s until the stand-in has written this many lines.
    void waitForTranscript(int lines) const;

    QProcessEnvironment environment(const QString& script) const;

    struct Result
    {
        bool finished = false;
        int code = -1;
        QProcess::ExitStatus status = QProcess::NormalExit;
        qint64 ms = 0;
    };
    // Runs the launcher until it ends; the stand-in viewer follows script.
    Result run(const QString& script, int timeoutMs = 30000);
    void start(QProcess& launcher, const QString& script) const;

    // Makes the connectivity check succeed: port 443 of our address listens.
    bool openNetwork();
    // Points the update service and the upload server at our address.
    void useServices(int httpPort);

private:
    QTemporaryDir dir;
    QString address;
    std::unique_ptr<QTcpServer> checkHost;
};

// A Python server of the test folder, started with its arguments; ready
// once it has printed its "ready" line (whose words are kept).
class PythonServer
{
public:
    PythonServer(const char* script, const QStringList& args);
    ~PythonServer();
    bool ok() const { return ready; }
    QStringList readyWords() const { return words; }

private:
    QProcess process;
    bool ready = false;
    QStringList words;
};

// The bytes inside a gzip file.
QByteArray gunzip(const QString& path);

// True when every expected line occurs in lines, in this order.
bool inOrder(const QStringList& lines, const QStringList& expected, QString* missing = nullptr);
