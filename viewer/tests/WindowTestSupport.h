#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

class MainWindow;

// What the main-window tests share: a settings store reset to given keys,
// an exit hook that turns "end the process" into an exception, a driver of
// the modal dialogs the window opens, and readers of the log and the store
// as they are on disk.
namespace WindowTestSupport {

// Thrown by the exit hook in place of ending the process.
struct ProcessExit
{
    int code;
};

// While alive, MainWindow::processExit throws ProcessExit.
class ExitHook
{
public:
    ExitHook();
    ~ExitHook();

    ExitHook(const ExitHook&) = delete;
    ExitHook& operator=(const ExitHook&) = delete;

private:
    std::function<void(int)> saved;
};

// Empties the store, then sets the given keys.
void resetStore(std::initializer_list<std::pair<const char*, QVariant>> keys = {});
// A key of the store file as a second reader finds it on disk.
QVariant onDisk(const QString& key);
bool onDiskContains(const QString& key);
// The shared statics the window reads and writes, back at their start values.
void resetShared();
// A first start: the shared statics, an empty store and no log.
void freshStart();
// A window behind a stored agreement of "1": no dialog opens.
MainWindow* makeWindow();

// The messages of the log's lines (time stamp and tag cut off), with the tags.
struct LogLine
{
    QString tag;      // "e", "w", "i", "l", "d" or "SERVER"
    QString message;
};
QList<LogLine> parseLog(const QStringList& lines);
// How many lines carry exactly this message.
int countLines(const QList<LogLine>& log, const QString& message);
// Whether want occurs in have in this order (other lines may lie between).
bool inOrder(const QList<LogLine>& have, const QStringList& want, QString* missing = nullptr);

// A fresh home for one run of the built program as a child process: its
// settings store, application-data folder and log.
class ProgramHome
{
public:
    QString config() const;
    QString data() const;   // the application-data folder
    QString store() const;  // the settings file
    // Writes keys into the store before the run.
    void preset(std::initializer_list<std::pair<const char*, QVariant>> keys) const;
    // The environment of a run on the given platform ("offscreen", "xcb").
    QProcessEnvironment environment(const QString& platform) const;
    QList<LogLine> log() const;
    // Starts the built program on the X server, agreed and with the
    // connectivity check's hosts on loopback; false when it did not start.
    bool startOnX(QProcess& program) const;
    // Ends a program that still runs: asked first, then killed.
    static void end(QProcess& program);

    static QString programPath();

private:
    QTemporaryDir root;
};

// Answers the modal dialogs that open while it lives: the agreement dialog
// with the given action, and any message box, whose text it records.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    enum class Agreement { Agree, Refuse, Escape };

    ModalDriver(Agreement action, bool download = true, bool send = true);

    bool sawAgreement = false;
    QStringList messages;
    // Whether the agreement dialog was already hidden when the message showed.
    bool dialogHiddenAtMessage = false;

private:
    void poll();

    Agreement action;
    bool download;
    bool send;
    QTimer timer;
};

}  // namespace WindowTestSupport
