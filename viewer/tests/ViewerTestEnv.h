#pragma once

#include <QString>
#include <QStringList>

// Process set-up of the viewer's Qt test suites (see QtTestMain.cpp).
namespace ViewerTestEnv {

// Before the application exists: a fresh temporary root with HOME, the XDG
// folders and TMPDIR inside it, and the offscreen platform.
void prepareProcess();
// After the application exists: the program identity, the settings store,
// the program and application-data folders and log level 5, as start-up
// sets them.
void setUpApplication();
// Releases the store and removes the temporary root (kept when
// HMX_KEEP_TEST_TMP is set).
void tearDownProcess();

// The process's temporary root.
QString rootPath();
// The resources the build laid out beside the test folder.
QString builtResourcePath();

// Lines of the player status log, without their line feeds.
QStringList logLines();
// Removes the player status log.
void clearLog();

}  // namespace ViewerTestEnv
