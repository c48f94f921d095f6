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

// The viewer's main window (not its splash or a dialog of the same name).
bool isViewerWindow(const XWindow& w);
// Opens a folder in the viewer as a user does: the Open Folder icon of the
// shortcut bar, the path typed into the dialog, its Choose button.  False
// when the dialog did not open or did not close.
bool openFolder(qint64 pid, const XWindow& main, const QString& folder);

}  // namespace X11Drive
