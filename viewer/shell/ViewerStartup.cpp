/*
 * Carries out the viewer's start-up in steps that hand their results on through the statics of
 * SettingInfo. openStoreAndPaths creates the settings store, which readStartKeys and
 * readExportFolders use without a check, so it must run before them. loadTranslation likewise
 * needs the translator and the language that readStartKeys sets. The splash made by showSplash
 * belongs to the caller until showMainWindow deletes it.
 */
#include "ViewerStartup.h"

#include "DBG.h"
#include "ExportFolder.h"
#include "ProgramIdentity.h"
#include "SettingInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTranslator>

// Has to run before openStoreAndPaths, because Qt builds the AppDataLocation path from the
// organisation and application names set here.
void ViewerStartup::setIdentity()
{
    QApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kApplicationName));
    QApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganizationName));
    QApplication::setOrganizationDomain(QString::fromLatin1(ProgramIdentity::kOrganizationDomain));
}

void ViewerStartup::openStoreAndPaths()
{
    // The store is opened under names of its own, so a change to the names in setIdentity moves
    // appDataPath but not the settings.
    SettingInfo::programSetting = new QSettings(QString::fromLatin1(ProgramIdentity::kStoreOrganization),
                                                QString::fromLatin1(ProgramIdentity::kStoreApplication));
    SettingInfo::serverAppPath = QApplication::applicationDirPath();
    SettingInfo::clientAppPath = SettingInfo::serverAppPath;
    SettingInfo::appDataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    DBG::state = 5;
    // The log file lies in this folder and lines are lost while it is missing, so it must exist
    // before writeLogHeader runs.
    if (!QDir(SettingInfo::appDataPath).exists())
        QDir().mkpath(SettingInfo::appDataPath);
}

void ViewerStartup::writeLogHeader()
{
    const char rule[] = "--------------------------------------------------";
    DBG::OutputLog("%s", rule);
    DBG::OutputLog(" This is log file to record Player status.");
    DBG::OutputLog(" This file should not collect user's information.");
    DBG::OutputLog("%s", rule);
    DBG::OutputInfo("[Main]: Program is run.");
    DBG::OutputInfo("[Main]: Main Function start now.");
    DBG::OutputInfo("[Main]: QApplication start..");
}

void ViewerStartup::readStartKeys()
{
    SettingInfo::translator = new QTranslator;
    QSettings* store = SettingInfo::programSetting;
    using V = SettingInfo::SettingValue;
    // A missing or non-numeric value reads as 0, which loadTranslation takes as English.
    V::language = store->value(QStringLiteral("language")).toInt();
    V::programUuid = store->value(QStringLiteral("id")).toString();
    V::programVersion = store->value(QStringLiteral("version")).toString();
    const QString current = QString::fromLatin1(ProgramIdentity::kProgramVersion);
    // On a first run the stored version is empty and therefore differs, so the key is written then
    // too.
    if (V::programVersion != current) {
        V::programVersion = current;
        store->setValue(QStringLiteral("version"), current);
    }
}

void ViewerStartup::readExportFolders()
{
    QSettings* store = SettingInfo::programSetting;
    const struct
    {
        const char* key;
        QString* folder;
        QString fallback;
    } folders[] = {
        {"snapshotPath", &SettingInfo::savePathPic, ExportFolder::defaultSnapshots()},
        {"videoPath", &SettingInfo::savePathMov, ExportFolder::defaultVideos()},
    };
    for (const auto& f : folders) {
        // A key that was never stored reads as empty and stays empty; only a non-empty path that
        // is not a folder is replaced.
        QString stored = store->value(QLatin1String(f.key)).toString();
        // A card or stick that was taken out, a folder deleted: the dialog
        // would show a folder that is not there and make it anew.
        if (!stored.isEmpty() && !QFileInfo(stored).isDir()) {
            DBG::OutputWarning("[Main]: The export folder %s is gone; using %s", stored.toUtf8().constData(),
                               f.fallback.toUtf8().constData());
            stored = f.fallback;
            store->setValue(QLatin1String(f.key), stored);
        }
        *f.folder = stored;
    }
}

QSplashScreen* ViewerStartup::showSplash(const QString& resourcePath)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect();
    DBG::OutputInfo("[Main]: Set Splash image...");
    auto* splash = new QSplashScreen(QPixmap(resourcePath + QStringLiteral("/image/splash.webp")));
    // Lines up the two centres: on a 1920x1080 screen at 0,0 a 600x400 splash moves to (959,539) -
    // (299,199) = (660,340).
    splash->move(screenRect.center() - splash->rect().center());
    splash->show();
    DBG::OutputLog("Complete! ");
    DBG::OutputInfo("[Main]: Set Translation file...");
    return splash;
}

QString ViewerStartup::loadTranslation(const QString& resourcePath)
{
    QString file;
    // Any other number leaves file empty, so nothing is loaded and the function returns an empty
    // string.
    switch (SettingInfo::SettingValue::language) {
    case 2: file = QStringLiteral("/translation/trans_he.qm"); break;
    case 1: file = QStringLiteral("/translation/trans_ko.qm"); break;
    case 0: file = QStringLiteral("/translation/trans_en.qm"); break;
    default: break;
    }
    bool loaded = false;
    if (!file.isEmpty())
        loaded = SettingInfo::translator->load(resourcePath + file);
    // Installed whether or not the load succeeded; only the return value tells the caller which it
    // was.
    QApplication::installTranslator(SettingInfo::translator);
    return loaded ? resourcePath + file : QString();
}

void ViewerStartup::showMainWindow(QSplashScreen* splash, QWidget* window)
{
    // Shown before finish(): finish() waits up to a second for the window it
    // is given to be exposed, and a hidden window never is.
    window->show();
    if (!splash)
        return;
    splash->finish(window);
    // finish() closes the splash but does not free it. The caller's pointer is dead after this.
    delete splash;
}
