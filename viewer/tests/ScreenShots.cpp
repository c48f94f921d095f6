/*
 * Captures what the X server displays for a widget and turns it into numbers a test can compare.
 * The grab copies the screen as it is at that moment, so pending paint events have to be run with
 * settle before onScreen is called. The resulting QImage can then be written out by keep or
 * measured by brightPixels and differingPixels. Nothing is remembered between calls.
 */
#include "ScreenShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace ScreenShots {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

namespace {

// Where the X server has the window's top-left corner.  Qt learns it from
// the window manager's configure events, which a loaded machine may leave
// it without for seconds (it then reports 0,0 for a window placed at the
// screen's centre); the server's answer is what a grab sees.
bool serverOrigin(const QWidget* window, QPoint* origin)
{
    // Only the xcb platform has an X window id that xwininfo can look up.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QProcess query;
    query.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return false;
    const QString text = QString::fromLocal8Bit(query.readAllStandardOutput());
    const QRegularExpressionMatch x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).match(text);
    const QRegularExpressionMatch y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).match(text);
    // origin is written only when both coordinates were found, so a failed query leaves it
    // untouched.
    if (!x.hasMatch() || !y.hasMatch())
        return false;
    *origin = QPoint(x.captured(1).toInt(), y.captured(1).toInt());
    return true;
}

}  // namespace

QImage onScreen(const QWidget* widget)
{
    QPoint at = widget->mapToGlobal(QPoint(0, 0));
    const QWidget* window = widget->window();
    QPoint origin;
    // With the window at (100, 50) and the widget at (10, 20) inside it, the grab starts at (110,
    // 70). Otherwise Qt's own mapping stands.
    if (window->isVisible() && serverOrigin(window, &origin))
        at = origin + widget->mapTo(window, QPoint(0, 0));
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
}

void keep(const QImage& picture, const QString& name)
{
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// qGray weights the colours, so pure green (127) isn't counted while white (255) is.
int brightPixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += qGray(picture.pixel(x, y)) > 150;
    return n;
}

int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // The extra one keeps the result above zero even when a is empty.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The comparison is strict: at tolerance 24 a difference of 24 passes and 25 counts.
            // Alpha is ignored.
            n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return n;
}

}  // namespace ScreenShots
