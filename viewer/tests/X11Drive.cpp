/*
 * Drives a program through command-line tools, each call starting a child process and waiting for
 * it to end. Window lookups turn tool output into XWindow values, and waiting is done by repeating
 * that lookup until a predicate matches or time runs out. Clicks use absolute screen coordinates,
 * so callers add a window's client origin to a position inside it.
 */
#include "X11Drive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace X11Drive {

// A tool that cannot start yields an empty string, and one that is killed at the timeout yields
// what it had printed so far; neither is reported separately.
QString run(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

XWindow describe(const QString& id)
{
    XWindow w;
    w.id = id;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    auto number = [&info](const char* label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        // A label that is not found gives 0, because an empty capture converts to 0.
        return re.match(info).captured(1).toInt();
    };
    // The greedy match runs to the last quote on the line, so a title containing quotes is kept
    // whole.
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("\"(.*)\"")).match(info);
    w.name = name.captured(1);
    w.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    // An absolute x of 105 with a relative x of 5 puts the frame at 100.
    w.frameOrigin = w.client.topLeft() - QPoint(number("Relative upper-left X"), number("Relative upper-left Y"));
    w.viewable = info.contains(QStringLiteral("IsViewable"));
    return w;
}

QList<XWindow> windowsOf(qint64 pid)
{
    QList<XWindow> windows;
    const QStringList ids = run(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--pid"), QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const XWindow w = describe(id);
        // A window that vanished after the search has no such state in its description and is
        // dropped here.
        if (w.viewable)
            windows << w;
    }
    return windows;
}

std::optional<XWindow> waitForWindow(qint64 pid, const std::function<bool(const XWindow&)>& match,
                                     int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The time is checked only between scans, so a slow scan can overrun the limit, and a limit of
    // 0 looks at nothing.
    while (clock.elapsed() < timeoutMs) {
        for (const XWindow& w : windowsOf(pid))
            if (match(w))
                return w;
        QThread::msleep(100);
    }
    return std::nullopt;
}

void screenshot(const char* name)
{
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                   dir + QLatin1Char('/') + QLatin1String(name)});
}

QImage grabScreen()
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/screen.png");
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    // The pixels are loaded before the temporary directory is removed, and one fixed format lets
    // callers read them uniformly. A failed grab gives a null image.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void click(const QPoint& at, int count)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
         QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"), QStringLiteral("80"),
         QStringLiteral("1")});
}

void key(const QString& name)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
}

void type(const QString& text)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool isViewerMainWindow(const XWindow& w)
{
    // The width test tells the main window from narrower ones with the same title.
    return w.name == QLatin1String("NEVKO DASHCAM VIEWER") && w.client.width() >= 1000;
}

QString chooseFolder(qint64 pid, const XWindow& window, const QString& folder)
{
    const auto isDialog = [](const XWindow& w) { return w.name == QLatin1String("Open Folder"); };
    click(window.client.topLeft() + FirstLayout::openFolderIcon);
    const auto dialog = waitForWindow(pid, isDialog, 10000);
    if (!dialog)
        return QStringLiteral("the folder dialog did not open");
    // Typed keys go to whichever window has the focus, so the dialog gets time to take it.
    QThread::msleep(500);
    type(folder);
    QThread::msleep(500);
    screenshot("road-01-folder-dialog.png");
    // Measured from the bottom right corner: a dialog at (100, 100) of 800 x 600 has right 899 and
    // bottom 699, giving (848, 643).
    const QPoint choose(dialog->client.right() - 51, dialog->client.bottom() - 56);
    // The first click closes the completion list, the second chooses.
    click(choose);
    QThread::msleep(300);
    // Clicks again only while the dialog is still there; otherwise the click would land on the
    // window behind it.
    if (waitForWindow(pid, isDialog, 300))
        click(choose);
    if (waitForWindow(pid, isDialog, 2000))
        return QStringLiteral("the folder dialog stayed open");
    return QString();
}

}  // namespace X11Drive
