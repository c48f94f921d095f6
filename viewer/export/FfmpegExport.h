#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

// One job of an export: a channel, the file it reads, the file it writes
// and, for a video, the ffmpeg arguments that do it.
struct VideoJob
{
    // What became of a job.
    enum Outcome {
        Waiting = 0,
        Saved,        // ffmpeg ended with 0 and the target holds data
        NoSource,     // the channel's camera file is not there
        SameAsSource, // the target is the file it would read
        NoProgram,    // no ffmpeg beside the viewer nor on the PATH
        NotStarted,   // ffmpeg could not be started
        Failed,       // ffmpeg crashed or ended with an exit code other than 0
        EmptyOutput,  // ffmpeg ended with 0 but wrote nothing
        NoPicture,    // snapshot: no picture of the channel was taken
        NotWritten,   // snapshot: the JPEG could not be written
        NotStored,    // the whole file could not be given a free name
    };

    int channel = 0;
    QString source;
    QString target;
    // Where the file was stored once saved: target, or the first free
    // numbered form of it when a file of that name was there.
    QString stored;
    QStringList arguments;
    Outcome outcome = Waiting;
    int exitCode = 0;
};

// What ffmpeg's "-progress" reports, block by block.
struct FfmpegProgress
{
    qint64 frame = 0;
    double fps = 0;
    qint64 outTimeUs = 0;
    QString speed;   // as ffmpeg writes it: "2.5x", "N/A"
    bool end = false;

    // Takes one "key=value" line; true when it closes a block ("progress=").
    bool take(const QString& line);
};
Q_DECLARE_METATYPE(FfmpegProgress)

// Runs the video jobs of an export one after another, each as an ffmpeg
// child process with its argument list (no shell), without blocking the
// event loop.  ffmpeg writes a hidden file beside the target, which takes
// the target's name, or the first free numbered form of it, only when
// ffmpeg ended with 0 and wrote data: no file in the folder is replaced.
// A failed or killed job's file is removed.
class FfmpegExport : public QObject
{
    Q_OBJECT

public:
    explicit FfmpegExport(QObject* parent = nullptr);
    ~FfmpegExport() override;

    // The program: programFolder + "/ffmpeg" when that is an executable
    // file, else "ffmpeg" found on the PATH; empty when neither is there.
    static QString findProgram(const QString& programFolder);

    // Put before every job's arguments: progress figures on standard output,
    // no reading of the viewer's standard input.
    static const QStringList kProgressArguments;

    // Starts the jobs; jobs whose outcome is already set are passed over.
    void start(const QString& program, const QList<VideoJob>& jobs);
    bool running() const { return m_running; }
    const QList<VideoJob>& jobs() const { return m_jobs; }

signals:
    // Job `index` of jobs() has begun.
    void jobStarted(int index);
    void progress(int index, const FfmpegProgress& figures);
    void jobFinished(int index);
    void finished();

private:
    void next();
    void onReadable();
    void onEnded(int exitCode, bool crashed);
    void onStartFailed();
    void finishJob(VideoJob::Outcome outcome, int exitCode);
    void removePartFile();

    QString m_program;
    QList<VideoJob> m_jobs;
    int m_current = -1;
    bool m_running = false;
    QProcess* m_process = nullptr;
    FfmpegProgress m_figures;
    // The file the current job's ffmpeg writes.
    QString m_written;
};
