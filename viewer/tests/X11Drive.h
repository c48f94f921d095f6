#pragma once

// Driving the built program on a private X server from outside, as a user
// would: its windows as xwininfo reports them, xdotool for the pointer and
// the keys, and screen grabs.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QImage;

namespace X11Drive {

// Runs a tool and returns what it printed.
QString run(const QString& program, const QStringList& args, int timeoutMs = 10000);

struct XWindow
{
    QString id;
    QString name;
    QRect client;       // absolute client area
    QPoint frameOrigin; // client origin less the frame's offset
    bool viewable = false;
};

XWindow describe(const QString& id);
QList<XWindow> windowsOf(qint64 pid);
std::optional<XWindow> waitForWindow(qint64 pid, const std::function<bool(const XWindow&)>& match,
                                     int timeoutMs = 20000);

// The whole screen into $HMX_SHOT_DIR/name when that is set.
void screenshot(const char* name);
// The whole screen as the X server shows it now.
QImage grabScreen();

void click(const QPoint& at, int count = 1);
void key(const QString& name);
void type(const QString& text);

// The viewer's main window in its first layout (1366 x 768), relative to
// its client area.
namespace FirstLayout {
inline const QRect mainScene(4, 40, 945, 574);
inline const QRect subScene[2] = {QRect(1124, 115, 199, 112), QRect(1124, 225, 199, 112)};
// One row through the timeline's groove: the part played is drawn blue.
inline const QRect timelineRow(14, 696, 926, 1);
// The title bar's file name.
inline const QRect fileName(300, 4, 760, 28);
inline const QPoint openFolderIcon(1041, 68);
inline const QPoint languageIcon(1159, 68);
inline const QPoint firstRecording(1159, 478);
}  // namespace FirstLayout

bool isViewerMainWindow(const XWindow& w);
// The Open Folder icon of the shortcut bar, the folder's path typed into the
// dialog and its Choose button; "" once the dialog has closed, else what
// went wrong.
QString chooseFolder(qint64 pid, const XWindow& window, const QString& folder);

}  // namespace X11Drive
