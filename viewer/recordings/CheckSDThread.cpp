#include "CheckSDThread.h"

#include "DBG.h"
#include "SettingInfo.h"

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
    keepWatching = false;
}

void CheckSDThread::run()
{
    watchActive = true;
    // The path is read once per run; an empty one names the working folder.
    cardDir = std::make_unique<QDir>(SettingInfo::SettingValue::sdCardPath);
    keepWatching = true;
    for (;;) {
        if (!cardDir->exists()) {
            DBG::OutputDebug("[CheckSDThread] emit onSendSDNotExist");
            emit onSendSDNotExist();
            keepWatching = false;
            break;
        }
        DBG::OutputDebug("[CheckSDThread] sd exist");
        QThread::msleep(1000);
        if (!keepWatching)
            break;
    }
    cardDir.reset();
    watchActive = false;
}
