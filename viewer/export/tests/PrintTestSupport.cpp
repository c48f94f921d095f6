/*
 * Makes one-colour pictures and finds them again on painted pages, so a test can tell which
 * picture landed in which box. A PDF goes through the same pixel checks once pdfToImage has turned
 * its first page into an image. ModalAnswerer looks for the active modal window from a timer,
 * because exec() blocks the test body that would otherwise answer it. setRecording writes static
 * state that outlives the call, so a fixture has to reset what it does not want to pass on.
 */
#include "PrintTestSupport.h"

#include "PlayerInterface.h"
#include "SettingInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace printtest {

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor channelColour(int k)
{
    static const QColor colours[] = {QColor(220, 30, 30), QColor(30, 170, 30), QColor(30, 60, 220),
                                     QColor(230, 190, 20), QColor(180, 40, 180)};
    // The index wraps, so k = 5 gives the colour of k = 0. k must not be negative, since -1 % 5 is
    // -1 in C++.
    return colours[k % 5];
}

QColor mapColour()
{
    return QColor(20, 180, 190);
}

void setRecording(const ReportData& data)
{
    PlayInfo& play = PlayerInterface::playInfo;
    play.fileInfo.fileName = data.fileName;
    play.latitude = data.latitude;
    play.longitude = data.longitude;
    play.speed = data.speed;
    play.gSensorX = data.gSensorX;
    play.gSensorY = data.gSensorY;
    play.gSensorZ = data.gSensorZ;
    SettingInfo::SettingValue::configHeader = data.configHeader;
    SettingInfo::SettingValue::speedUnit = data.speedUnit;
}

void expectFilled(const QImage& image, const QRect& box, const QColor& colour, int what)
{
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(box.isEmpty()) << "picture " << what;
    // A grid inside the box, away from edges that scaling may blur.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            const QPoint p(box.x() + box.width() * i / 4, box.y() + box.height() * j / 4);
            const QColor got = image.pixelColor(p);
            // Any two of the five channel colours and the map colour differ by at least 120 in
            // some component, so no pixel can be within 40 of two of them.
            const bool near = qAbs(got.red() - colour.red()) < 40 && qAbs(got.green() - colour.green()) < 40
                && qAbs(got.blue() - colour.blue()) < 40;
            EXPECT_TRUE(near) << "picture " << what << " at " << p.x() << "," << p.y() << " is "
                              << got.name().toStdString() << ", not " << colour.name().toStdString();
        }
}

int darkPixels(const QImage& image, const QRect& box)
{
    // Clipping keeps pixel() inside the image; a box wholly outside gives an empty rectangle and
    // the count 0.
    const QRect r = box & image.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

bool glyphsFound(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs)
        for (quint32 index : run.glyphIndexes())
            if (index == 0)
                return false;
    return true;
}

int pdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        return 0;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

QImage pdfToImage(const QString& pdf, int dpi)
{
    const QString stem = pdf + QStringLiteral("-page");
    // With -singlefile the output name gets no page number: report.pdf becomes
    // report.pdf-page.png. A tool that cannot be started also gives a nonzero code.
    const int rc = QProcess::execute(QStringLiteral("pdftoppm"),
                                     {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                      QStringLiteral("-singlefile"), pdf, stem});
    if (rc != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> handler)
    : m_handler(std::move(handler))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window is handled once until another modal window has been seen: A, B, A gives three
        // calls, A, A only one. A window not yet visible is left for a later tick.
        if (!modal || modal == m_last || !modal->isVisible())
            return;
        m_last = modal;
        // Queued: a handler that opens a nested modal run must not hold
        // this timer's event, which would not fire again until it returns.
        QPointer<QWidget> target(modal);
        // The window may be deleted before the queued call runs, hence the QPointer; with this as
        // context, the call is dropped if the answerer goes first.
        QMetaObject::invokeMethod(
            this, [this, target] { if (target) m_handler(target); }, Qt::QueuedConnection);
    });
    m_timer.start(20);
}

}  // namespace printtest
