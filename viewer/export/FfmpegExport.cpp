#include "FfmpegExport.h"

#include "DBG.h"
#include "ExportJobs.h"
#include "FreeFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

const QStringList FfmpegExport::kProgressArguments = {
    QStringLiteral("-nostdin"), QStringLiteral("-progress"), QStringLiteral("pipe:1")};

bool FfmpegProgress::take(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == QLatin1String("frame"))
        frame = value.toLongLong();
    else if (key == QLatin1String("fps"))
        fps = value.toDouble();
    else if (key == QLatin1String("out_time_us"))
        outTimeUs = value.toLongLong();
    else if (key == QLatin1String("speed"))
        speed = value;
    else if (key == QLatin1String("progress")) {
        end = value == QLatin1String("end");
        return true;
    }
    return false;
}

FfmpegExport::FfmpegExport(QObject* parent)
    : QObject(parent)
{
}

FfmpegExport::~FfmpegExport()
{
    // Only when the owner goes while a job runs (the dialog lets nobody
    // close it meanwhile): ffmpeg must not write on after the viewer forgot
    // it, nor leave its half file behind.
    // A job whose end was not handled yet counts as killed too.
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        removePartFile();
    }
}

QString FfmpegExport::findProgram(const QString& programFolder)
{
    const QFileInfo beside(programFolder + QStringLiteral("/ffmpeg"));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

void FfmpegExport::start(const QString& program, const QList<VideoJob>& jobs)
{
    m_program = program;
    m_jobs = jobs;
    m_current = -1;
    m_running = true;
    // From the event loop, so that whoever starts the run hears every signal.
    QTimer::singleShot(0, this, &FfmpegExport::next);
}

void FfmpegExport::next()
{
    while (++m_current < m_jobs.size()) {
        VideoJob& job = m_jobs[m_current];
        if (job.outcome != VideoJob::Waiting) {
            emit jobStarted(m_current);
            emit jobFinished(m_current);
            continue;
        }
        emit jobStarted(m_current);
        if (m_program.isEmpty()) {
            finishJob(VideoJob::NoProgram, 0);
            continue;
        }
        m_figures = FfmpegProgress();
        // ffmpeg overwrites its output from the first byte: it writes a
        // fresh file that replaces the target only once it is whole, so a
        // full disk or a crash cannot cost an earlier export of that name.
        QStringList arguments = job.arguments;
        const int output = arguments.lastIndexOf(job.target);
        m_written = output < 0 ? job.target : ExportJobs::partFileFor(job.target);
        if (output >= 0) {
            arguments[output] = m_written;
            QFile::remove(m_written);
        }

        m_process = new QProcess(this);
        m_process->setProgram(m_program);
        m_process->setArguments(kProgressArguments + arguments);
        // ffmpeg's messages go where the viewer's go; its progress comes here.
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(m_process, &QProcess::readyReadStandardOutput, this, &FfmpegExport::onReadable);
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                onStartFailed();
        });
        connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this](int code, QProcess::ExitStatus status) {
                    onEnded(code, status == QProcess::CrashExit);
                });
        DBG::OutputInfo("[SaveAsView]: ffmpeg for channel %d: %s", job.channel + 1,
                        job.target.toUtf8().constData());
        m_process->start(QIODevice::ReadOnly);
        return;
    }
    m_running = false;
    emit finished();
}

void FfmpegExport::onReadable()
{
    while (m_process && m_process->canReadLine()) {
        const QString line = QString::fromUtf8(m_process->readLine());
        if (m_figures.take(line))
            emit progress(m_current, m_figures);
    }
}

void FfmpegExport::onEnded(int exitCode, bool crashed)
{
    onReadable();
    const QFileInfo written(m_written);
    VideoJob& job = m_jobs[m_current];
    if (crashed || exitCode != 0) {
        finishJob(VideoJob::Failed, crashed ? -1 : exitCode);
        return;
    }
    if (!written.isFile() || written.size() <= 0) {
        finishJob(VideoJob::EmptyOutput, 0);
        return;
    }
    // The name is taken only now: a file that got it while ffmpeg ran, an
    // earlier export of the same channel say, stays as it is.
    const QFileInfo planned(job.target);
    job.stored = m_written == job.target
        ? job.target
        : FreeFileName::store(m_written, planned.absolutePath(), planned.fileName());
    if (job.stored.isEmpty()) {
        finishJob(VideoJob::NotStored, 0);
        return;
    }
    if (job.stored != job.target)
        DBG::OutputInfo("[SaveAsView]: %s exists; channel %d saved as %s", job.target.toUtf8().constData(),
                        job.channel + 1, job.stored.toUtf8().constData());
    finishJob(VideoJob::Saved, 0);
}

void FfmpegExport::onStartFailed()
{
    finishJob(VideoJob::NotStarted, 0);
}

void FfmpegExport::finishJob(VideoJob::Outcome outcome, int exitCode)
{
    VideoJob& job = m_jobs[m_current];
    job.outcome = outcome;
    job.exitCode = exitCode;
    if (outcome == VideoJob::Failed || outcome == VideoJob::EmptyOutput) {
        removePartFile();
        DBG::OutputError("[SaveAsView]: ffmpeg for channel %d failed (exit code %d)",
                         job.channel + 1, exitCode);
    } else if (outcome == VideoJob::NotStored) {
        removePartFile();
        DBG::OutputError("[SaveAsView]: channel %d could not be stored as %s or a free form of it",
                         job.channel + 1, job.target.toUtf8().constData());
    }
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
        emit jobFinished(m_current);
        QTimer::singleShot(0, this, &FfmpegExport::next);
        return;
    }
    emit jobFinished(m_current);
}

void FfmpegExport::removePartFile()
{
    if (m_current < 0 || m_current >= m_jobs.size())
        return;
    if (!m_written.isEmpty() && m_written != m_jobs.at(m_current).target && QFile::remove(m_written))
        DBG::OutputWarning("[SaveAsView]: removed the partial %s", m_written.toUtf8().constData());
}
