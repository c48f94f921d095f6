#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>

// The play time read for one recording of a batch.
struct PlayTime
{
    QString filePath;
    QString playTime;  // "mm:ss", empty when the recording cannot be described
};
Q_DECLARE_METATYPE(PlayTime)
Q_DECLARE_METATYPE(QVector<PlayTime>)

// The recording list's worker: reads the play times of one batch, in row
// order, off the GUI thread, and hands them over in one piece.  It touches
// nothing of the list; its owner asks it to stop and waits for it before
// the batch's rows go away.
class PlayTimeReader : public QThread
{
    Q_OBJECT

public:
    // done runs on the worker with the results once every path is read
    // (not after a stop).
    PlayTimeReader(const QStringList& paths, std::function<void(const QVector<PlayTime>&)> done);
    ~PlayTimeReader() override;

    // Ends the reading after the recording being read; wait() then returns soon.
    void requestStop() { m_stop = true; }

protected:
    void run() override;

private:
    const QStringList m_paths;
    const std::function<void(const QVector<PlayTime>&)> m_done;
    std::atomic<bool> m_stop{false};
};
