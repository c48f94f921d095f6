/*
 * Generates self-describing test clips with ffmpeg and reads channel and frame number back from
 * pictures of them. Each clip goes through cached(), which builds it under a lock and publishes it
 * by renaming, so a name in the cache stands for a finished file. The multi-track files are muxed
 * from the single-channel clips without encoding again. channelFilter() draws the code and the
 * marker at fixed places in a 640 x 360 picture, and readPicture() samples the centres of those
 * same boxes after mapping them into the shown area. A change to the drawn layout therefore has to
 * be made on both sides.
 */
#include "EngineFixtures.h"

#include "MediaTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace enginetest {

namespace {

// The coordinate system of the drawn boxes. The readers scale from it whatever size the clip or
// the surface has.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Twelve bits count frames 0 to 4095, about 136 s at 30 frames a second; after that the code
// starts again from 0.
constexpr int kBits = 12;

QString cacheFolder()
{
    const QByteArray root = qgetenv("HMX_TEST_TMP");
    const QString base = root.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(root);
    // Files are reused by name alone, so a changed ffmpeg recipe takes effect only under a new
    // folder or file name.
    const QString folder = base + QStringLiteral("/engine-fixtures-v1");
    QDir().mkpath(folder);
    return folder;
}

// Builds `name` in the cache with `make(tempPath)` unless it is there; the
// lock keeps parallel test processes from building it twice.
QString cached(const QString& name, QString* error,
               const std::function<std::string(const std::string&)>& make)
{
    const QString folder = cacheFolder();
    const QString path = folder + QLatin1Char('/') + name;
    QLockFile lock(folder + QStringLiteral("/.lock"));
    // QLockFile treats a lock as stale after 30 s by default. Encoding can take longer, and a
    // waiting process would then take over a lock still in use.
    lock.setStaleLockTime(120000);
    // Blocks until the lock is free; the destructor releases it on every return. A make function
    // must not call cached() itself, as it would wait for the lock its own process holds.
    if (!lock.lock()) {
        if (error)
            *error = QStringLiteral("fixture cache lock failed");
        return {};
    }
    if (QFileInfo(path).isFile())
        return path;
    // The clip is written under another name in the same folder and renamed when complete. An
    // interrupted build leaves only this leftover, which the next attempt removes, and never a
    // partial file under the final name.
    const QString temp = folder + QStringLiteral("/.part-") + name;
    QFile::remove(temp);
    const std::string failure = make(temp.toStdString());
    if (!failure.empty() || !QFile::rename(temp, path)) {
        if (error)
            *error = QString::fromStdString(failure.empty() ? "rename failed" : failure);
        QFile::remove(temp);
        return {};
    }
    return path;
}

std::string channelFilter(int channel)
{
    static const char* const kColors[] = {"red", "lime", "blue"};
    // The hue turns before the boxes are drawn, so the marker and the code keep their plain
    // colours. Channel 2 gives 120 degrees.
    std::string vf = "hue=h=" + std::to_string(120 * (channel - 1))
                     + ",drawbox=x=0:y=292:w=640:h=68:c=black:t=fill";
    // Bit k has its column at x = 32 + 48k. The upper box is lit while the bit is set and the
    // lower one while it is clear: frame 5 (binary 101) lights the upper boxes at x = 32 and 128
    // and the lower boxes of the other ten columns.
    for (int k = 0; k < kBits; ++k) {
        const std::string x = std::to_string(32 + k * 48);
        const std::string p = std::to_string(1 << k);
        vf += ",drawbox=x=" + x + ":y=296:w=44:h=28:c=white:t=fill:enable='mod(floor(n/" + p
              + "),2)'";
        vf += ",drawbox=x=" + x + ":y=328:w=44:h=28:c=white:t=fill:enable='1-mod(floor(n/" + p
              + "),2)'";
    }
    vf += ",drawbox=x=540:y=0:w=100:h=48:c=" + std::string(kColors[channel - 1]) + ":t=fill";
    return vf;
}

// Mean colour of a 5 x 5 patch around (x, y), clipped to the image.
QRgb patch(const QImage& image, int x, int y)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            // Points outside the image are left out of the mean. A patch wholly outside gives
            // black, which reads as an unlit box.
            if (!image.valid(px, py))
                continue;
            const QRgb c = image.pixel(px, py);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return n ? qRgb(r / n, g / n, b / n) : qRgb(0, 0, 0);
}

}  // namespace

QString channelClip(int channel, int seconds, QString* error, bool hd)
{
    // Channel, length and size are all part of the name, as in "ch2-10s-hd.mp4"; without one of
    // them the cache would hand out a clip of another kind.
    const QString name
        = QStringLiteral("ch%1-%2s%3.mp4").arg(channel).arg(seconds).arg(hd ? "-hd" : "");
    return cached(name, error, [channel, seconds, hd](const std::string& out) {
        // Scaling comes last in the filter chain, so the boxes grow with the picture: the code row
        // at y = 296 lies at y = 888 in the 1920 x 1080 clip.
        return hmxtest::RunFfmpeg({"-f", "lavfi", "-i",
                                   "testsrc2=size=640x360:rate=" + std::to_string(kFps), "-f",
                                   "lavfi", "-i",
                                   "sine=frequency=" + std::to_string(400 * channel)
                                       + ":sample_rate=48000",
                                   "-t", std::to_string(seconds), "-vf",
                                   channelFilter(channel) + (hd ? ",scale=1920:1080" : ""),
                                   "-c:v", "libx264", "-preset", "veryfast", "-g",
                                   std::to_string(kFps), "-pix_fmt", "yuv420p", "-c:a", "aac",
                                   "-b:a", "64k", "-f", "mp4", out});
    });
}

namespace {

QString threeTrack(const char* format, bool sound, int seconds, QString* error, bool hd)
{
    QStringList clips;
    // The clips are made before cached() is entered for the joined file, because channelClip()
    // takes the same lock.
    for (int ch = 1; ch <= 3; ++ch) {
        clips << channelClip(ch, seconds, error, hd);
        if (clips.last().isEmpty())
            return {};
    }
    const QString name = QStringLiteral("three-%1s%2.%3")
                             .arg(seconds)
                             .arg(hd ? "-hd" : "")
                             .arg(QLatin1String(format));
    return cached(name, error, [&](const std::string& out) {
        std::vector<std::string> args;
        for (const QString& clip : clips) {
            args.push_back("-i");
            args.push_back(clip.toStdString());
        }
        // Explicit maps fix the track order to channels 1, 2, 3. Stream copy leaves the coded
        // frames, and so their numbers, as they are in the single clips.
        for (const char* map : {"0:v", "1:v", "2:v"}) {
            args.push_back("-map");
            args.push_back(map);
        }
        if (sound) {
            args.push_back("-map");
            args.push_back("0:a");
        }
        for (const std::string& a : {std::string("-c"), std::string("copy"), std::string("-f"),
                                     std::string(format), out})
            args.push_back(a);
        return hmxtest::RunFfmpeg(args);
    });
}

}  // namespace

QString threeTrackMp4(int seconds, QString* error, bool hd)
{
    return threeTrack("mp4", true, seconds, error, hd);
}

QString threeTrackAvi(int seconds, QString* error, bool hd)
{
    return threeTrack("avi", false, seconds, error, hd);
}

QString soundOnlyMp4(int seconds, QString* error)
{
    const QString name = QStringLiteral("sound-%1s.mp4").arg(seconds);
    return cached(name, error, [seconds](const std::string& out) {
        return hmxtest::RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
                                   "-t", std::to_string(seconds), "-c:a", "aac", "-f", "mp4",
                                   out});
    });
}

QString unknownCodecAvi(int seconds, QString* error)
{
    const QString name = QStringLiteral("unknown-codec-sound-%1s.avi").arg(seconds);
    return cached(name, error, [seconds](const std::string& out) {
        const std::string made = hmxtest::RunFfmpeg(
            {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30", "-f", "lavfi", "-i",
             "sine=frequency=440:sample_rate=48000", "-t", std::to_string(seconds), "-c:v",
             "mpeg4", "-c:a", "pcm_s16le", "-f", "avi", out});
        if (!made.empty())
            return made;
        // The codec code sits in the stream header and the format record.
        std::vector<uint8_t> bytes = hmxtest::ReadFileBytes(out);
        int replaced = 0;
        // The replacement has the same length, so the sizes and offsets stored in the AVI stay
        // right. Writing the bound as i + 4 avoids unsigned underflow for a file under four bytes.
        for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
            if (std::memcmp(&bytes[i], "FMP4", 4) == 0) {
                std::memcpy(&bytes[i], "QZQZ", 4);
                ++replaced;
            }
        }
        // Without a replacement the clip would still be decodable. The error makes cached() drop
        // it instead of storing it under this name.
        if (replaced == 0)
            return std::string("no codec code to replace");
        return hmxtest::WriteFileBytes(out, bytes) ? std::string() : std::string("write failed");
    });
}

QStringList linkSiblings(const QString& folder, const QString& prefix, const QList<int>& channels,
                         int seconds, QString* error, bool hd)
{
    QStringList paths;
    QDir().mkpath(folder);
    for (int ch : channels) {
        const QString clip = channelClip(ch, seconds, error, hd);
        if (clip.isEmpty())
            return {};
        const QString path = folder + QLatin1Char('/') + prefix + QStringLiteral("_%1.mp4").arg(ch);
        // Neither link() nor QFile::copy() replaces an existing file, so one from an earlier run
        // has to go first.
        QFile::remove(path);
        // A hard link costs no copying but works only within one file system; otherwise the clip
        // is copied. A linked file shares its data with the cache, so writing into it in place
        // would change the cached clip too.
        if (::link(QFile::encodeName(clip).constData(), QFile::encodeName(path).constData()) != 0
            && !QFile::copy(clip, path)) {
            if (error)
                *error = QStringLiteral("cannot place ") + path;
            return {};
        }
        paths << path;
    }
    return paths;
}

Reading readPicture(const QImage& image, const QRect& area)
{
    Reading reading;
    // Below a tenth of the drawn size the code boxes are under five pixels wide. Such an area
    // gives the default reading, which is not valid.
    if (image.isNull() || area.width() < 64 || area.height() < 36)
        return reading;
    // The smaller ratio keeps the proportions and the rest becomes equal margins: an area of 800 x
    // 360 gives scale 1, x0 80 pixels in from its left edge and no margin above.
    const double scale = std::min(area.width() / double(kWidth), area.height() / double(kHeight));
    const double x0 = area.x() + (area.width() - kWidth * scale) / 2;
    const double y0 = area.y() + (area.height() - kHeight * scale) / 2;
    auto at = [&](double x, double y) {
        return patch(image, int(x0 + x * scale), int(y0 + y * scale));
    };

    int frame = 0;
    bool coded = true;
    for (int k = 0; k < kBits && coded; ++k) {
        // The centre of the 44-wide box of bit k; 310 and 342 are the centres of the two rows.
        const double x = 32 + k * 48 + 22;
        const bool set = qGray(at(x, 310)) > 128;
        const bool clear = qGray(at(x, 342)) > 128;
        // Exactly one box of a pair must be lit. A black or white picture therefore fails at the
        // first bit and leaves frame at -1, rather than reading as frame 0 or 4095.
        coded = set != clear;
        if (set)
            frame |= 1 << k;
    }
    if (coded)
        reading.frame = frame;

    // The centre of the 100 x 48 marker box. The wide thresholds allow for colour shifts from
    // encoding and scaling. The channel is read even when the frame code is not.
    const QRgb m = at(590, 24);
    const int r = qRed(m), g = qGreen(m), b = qBlue(m);
    if (r > 150 && g < 100 && b < 100)
        reading.channel = 1;
    else if (g > 150 && r < 100 && b < 100)
        reading.channel = 2;
    else if (b > 150 && r < 100 && g < 100)
        reading.channel = 3;
    return reading;
}

Reading readPictureByBar(const QImage& image, const QRect& area)
{
    Reading reading = readPicture(image, area);
    // Drops the marker's answer, so a covered corner cannot leave a wrong channel behind. The bar
    // is only consulted once the frame code has shown that a test picture is there.
    reading.channel = 0;
    if (reading.frame < 0)
        return reading;
    const double scale = std::min(area.width() / double(kWidth), area.height() / double(kHeight));
    const double x0 = area.x() + (area.width() - kWidth * scale) / 2;
    const double y0 = area.y() + (area.height() - kHeight * scale) / 2;
    // The turned hues are not pure: channel 2's green is about (0, 179, 0),
    // and (0, 140, 0) in the 1920 x 1080 clips.
    // Five points of the bar, three of which the moving band cannot cover
    // at once.
    int votes[4] = {};
    for (const QPoint p : {QPoint(40, 110), QPoint(40, 160), QPoint(40, 210), QPoint(60, 135), QPoint(60, 185)}) {
        const QRgb c = patch(image, int(x0 + p.x() * scale), int(y0 + p.y() * scale));
        const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
        // One component must stand out while the other two stay low. Channel 2's (0, 179, 0)
        // passes only for k = 1 and counts in votes[2].
        for (int k = 0; k < 3; ++k)
            if (v[k] > 110 && v[(k + 1) % 3] < 90 && v[(k + 2) % 3] < 90)
                ++votes[k + 1];
    }
    // With five points, at most one channel can reach three votes, so the order of this loop does
    // not matter.
    for (int k = 1; k <= 3; ++k)
        if (votes[k] >= 3)
            reading.channel = k;
    return reading;
}

QImage grabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window id 0 stands for the whole screen. Without a screen the result is a null image, which
    // the readers turn into an invalid reading.
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

}  // namespace enginetest
