#pragma once

#include <QString>

class QSplashScreen;
class QWidget;

// The steps of the viewer's start-up that main runs in order around
// building the main window.
class ViewerStartup
{
public:
    ViewerStartup() = delete;

    // Application name, organisation name and domain.
    static void setIdentity();
    // The settings store, the program and application-data folders (the
    // latter created), log level 5.
    static void openStoreAndPaths();
    // The four header lines and the first three start-up lines.
    static void writeLogHeader();
    // The translator; "language", "id" and "version" (stored as "1.0.8" when
    // it differs).
    static void readStartKeys();
    // The export folders "snapshotPath" and "videoPath" into the statics
    // that the exit saves back; a stored folder that is gone is replaced,
    // in the store too, by the default one.
    static void readExportFolders();
    // The splash picture centred on the primary screen, shown.
    static QSplashScreen* showSplash(const QString& resourcePath);
    // Loads the stored language's file into the translator and installs it.
    // Returns the file that loaded, empty when none did.
    static QString loadTranslation(const QString& resourcePath);
    // Shows the built window and closes the splash once the window is on
    // screen; deletes the splash.
    static void showMainWindow(QSplashScreen* splash, QWidget* window);
};
