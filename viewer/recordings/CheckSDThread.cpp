#include "CheckSDThread.h"

#include "DBG.h"
#include "SettingInfo.h"

#include "Volumes.h"

#include <chrono>

CheckSDThread::CheckSDThread(QObject* parent)
    : QThread(nullptr)
{
    Q_UNUSED(parent);
}

CheckSDThread::~CheckSDThread()
{
    DBG::OutputDebug("[CheckSDThread] quit");
}

void CheckSDThread::breakThread()
{
    DBG::OutputDebug("[CheckSDThread] breakThread");
    {
        std::lock_guard<std::mutex> hold(pauseLock);
        keepWatching = false;
    }
    pause.notify_all();
}

bool CheckSDThread::cardPresent(quint64 device) const
{
    return cardDir->exists() && Volumes::deviceOf(cardDir->path()) == device;
}

void CheckSDThread::run()
{
    watchActive = true;
    // The path is read once per run.
    const QString path = SettingInfo::SettingValue::sdCardPath;
    if (path.isEmpty()) {
        DBG::OutputDebug("[CheckSDThread] no card to watch");
        watchActive = false;
        return;
    }
    cardDir = std::make_unique<QDir>(path);
    keepWatching = true;
    const std::optional<quint64> device = Volumes::deviceOf(path);
    for (;;) {
        if (!device || !cardPresent(*device)) {
            DBG::OutputDebug("[CheckSDThread] emit onSendSDNotExist");
            emit onSendSDNotExist();
            keepWatching = false;
            break;
        }
        DBG::OutputDebug("[CheckSDThread] sd exist");
        std::unique_lock<std::mutex> hold(pauseLock);
        pause.wait_for(hold, std::chrono::seconds(1), [this] { return !keepWatching; });
        if (!keepWatching)
            break;
    }
    cardDir.reset();
    watchActive = false;
}
