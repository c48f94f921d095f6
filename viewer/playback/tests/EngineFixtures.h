#pragma once

// Recordings for the engine's tests and its benchmark, made by ffmpeg at
// test time, and a reader of what a surface or a snapshot shows.
//
// Channel k (1 to 3) is testsrc2 with its hue turned by (k - 1) * 120
// degrees, a marker box in the top right corner (red, green, blue for
// channels 1, 2, 3) and, along the bottom, the frame number as a 12-bit
// code: one row of white boxes for the set bits and below it one for the
// clear bits, so a reading checks itself.  640 x 360, 30 frames a second,
// a key frame every second, a sine tone at 400 * k Hz.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace enginetest {

constexpr int kFps = 30;

// Clips are built once into a cache folder that every test process of the
// build shares (guarded by a lock file); "" when ffmpeg failed, with the
// reason in *error.  hd: the same picture scaled to 1920 x 1080, as cameras
// record it.
QString channelClip(int channel, int seconds, QString* error, bool hd = false);
// One file, video tracks of channels 1, 2, 3 and the sound of channel 1.
QString threeTrackMp4(int seconds, QString* error, bool hd = false);
// The same three video tracks in an AVI, without sound.
QString threeTrackAvi(int seconds, QString* error, bool hd = false);
// Sound and no video.
QString soundOnlyMp4(int seconds, QString* error);
// An AVI whose video codec code is unknown to every decoder, with sound
// (which paces it, so it plays for its length without a picture).
QString unknownCodecAvi(int seconds, QString* error);

// Links the clips of the given channels into folder as prefix + "_k.mp4"
// (a camera's per-channel files); returns the paths in channel order.
QStringList linkSiblings(const QString& folder, const QString& prefix, const QList<int>& channels,
                         int seconds, QString* error, bool hd = false);

// What one picture shows.
struct Reading
{
    int frame = -1;    // the code's frame number, -1 when it does not read
    int channel = 0;   // 1 to 3 from the marker, 0 when it does not match
    bool valid() const { return frame >= 0 && channel > 0; }
};

// Reads the picture scaled into `area` of `image` (kept in proportion, centred).
Reading readPicture(const QImage& image, const QRect& area);
inline Reading readPicture(const QImage& image) { return readPicture(image, image.rect()); }
// The same, with the channel told by the colour of the picture's left bar
// (red, green, blue for channels 1, 2, 3), for a surface whose corner marker
// lies under a button.
Reading readPictureByBar(const QImage& image, const QRect& area);

// The whole X screen in one request, so every surface is taken at one instant.
QImage grabScreen();

}  // namespace enginetest
