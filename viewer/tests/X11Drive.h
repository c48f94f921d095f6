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

void click(const QPoint& at, int count = 1);
void key(const QString& name);
void type(const QString& text);

}  // namespace X11Drive
