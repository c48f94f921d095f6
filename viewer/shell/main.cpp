#include "DBG.h"
#include "MainWindow.h"
#include "SettingInfo.h"
#include "ViewerStartup.h"

#include <QApplication>
#include <QSplashScreen>

#include <malloc.h>
#include <unistd.h>

// The viewer has no options of its own; the arguments go to the toolkit.
int main(int argc, char* argv[])
{
#ifdef __GLIBC__
    // libvlc starts dozens of decoder threads for every recording and ends
    // them when it closes; glibc gives new threads arenas of their own (up
    // to eight per core) and keeps what was freed in them, so each recording
    // played left about 20 MB behind (900 MB after 30 recordings, 365 MB
    // with two arenas).  Set before any thread starts.
    mallopt(M_ARENA_MAX, 2);
#endif
    // The map page's web engine refuses to start as root with its sandbox
    // on; for every other user the sandbox stays.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The map page's web view needs shared GL contexts, set before the application.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ViewerStartup::setIdentity();
    ViewerStartup::openStoreAndPaths();
    const QString resources = SettingInfo::clientAppPath + QStringLiteral("/../Resources");
    ViewerStartup::writeLogHeader();
    ViewerStartup::readStartKeys();

    QSplashScreen* splash = ViewerStartup::showSplash(resources);
    // Let the splash paint before the window's construction holds the thread.
    app.processEvents();
    ViewerStartup::loadTranslation(resources);

    DBG::OutputInfo("[Main]: MainWindow start now!");
    int result = 0;
    {
        // May end the process when the user refuses the privacy agreement.
        MainWindow window;
        ViewerStartup::showMainWindow(splash, &window);
        // Before the event loop, where the export dialog can open; after
        // the start-up lines of the log.
        ViewerStartup::readExportFolders();
        window.CheckClientVersion();
        result = app.exec();
    }
    SettingInfo::syncStore();
    return result;
}
