/*
 * Reads the paths one after another on the worker thread, looks at the stop flag before each, and
 * passes the full result to the callback when the loop completes.
 */
#include "PlayTimeReader.h"

#include "DBG.h"
#include "KivFileListItem.h"

#include <QElapsedTimer>

PlayTimeReader::PlayTimeReader(const QStringList& paths,
                               std::function<void(const QVector<PlayTime>&)> done)
    : m_paths(paths)
    , m_done(std::move(done))
{
}

PlayTimeReader::~PlayTimeReader()
{
    // The thread must have ended before m_paths and m_done are destroyed, since run uses both.
    requestStop();
    wait();
}

void PlayTimeReader::run()
{
    QElapsedTimer clock;
    clock.start();
    QVector<PlayTime> times;
    times.reserve(m_paths.size());
    for (const QString& path : m_paths) {
        if (m_stop) {
            DBG::OutputDebug("getFileTime stopped after %d of %d recordings", int(times.size()),
                             int(m_paths.size()));
            return;
        }
        times.append(PlayTime{path, KivFileListItem::getFileTime(path)});
    }
    DBG::OutputDebug("getFileTime elapsed time: %lldms", static_cast<long long>(clock.elapsed()));
    m_done(times);
}
