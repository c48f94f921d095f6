#include "VlcApi.h"

#include "DBG.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSnapshotAttempts = 3;

#if defined(Q_OS_MACOS)
// The macOS build's list: VideoToolbox and the macosx output exist only there.
const char* const kInstanceOptions[] = {
    "--no-keyboard-events", "--no-mouse-events", "--mouse-hide-timeout=-1",
    "--no-sub-autodetect-file", "--no-interact", "--no-stats", "--no-snapshot-preview",
    "--avcodec-thread=0", "--file-caching=3000", "--disc-caching=3000",
    "--no-videotoolbox-hw-decoder-only", "--clock-synchro=-1", "--clock-jitter=0",
    "--cr-average=0", "--vout=macosx", "--codec=ffmpeg",
};
#else
// The same list less the two macOS options, which 3.0 on X11 does not know
// ("--no-videotoolbox-hw-decoder-only" makes libvlc_new fail) or cannot use
// (set_xwindow picks the X11 output itself).  "--quiet" keeps libvlc's and
// ffmpeg's console logger silent; libvlc's errors reach the status log
// through logLine() instead.
const char* const kInstanceOptions[] = {
    "--no-keyboard-events", "--no-mouse-events", "--mouse-hide-timeout=-1",
    "--no-sub-autodetect-file", "--no-interact", "--no-stats", "--no-snapshot-preview",
    "--avcodec-thread=0", "--file-caching=3000", "--disc-caching=3000",
    "--clock-synchro=-1", "--clock-jitter=0", "--cr-average=0", "--codec=ffmpeg",
    "--quiet",
    // Recordings are local files: 3.0 reads this much of every track
    // before a start or a jump may show a picture, so with 3000 ms every
    // start and seek first read 3 s of three 1080p tracks.  The later value
    // given wins.
    "--file-caching=300",
};

// A machine without sound (a build server, a container) makes the ALSA
// output print an error for every buffer; such a machine gets the dummy
// output, which plays nothing and keeps no volume.
bool hasSoundOutput()
{
    if (std::getenv("PULSE_SERVER"))
        return true;
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty()
        && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))
            || QFileInfo::exists(runtime + QStringLiteral("/pipewire-0"))))
        return true;
    return !QDir(QStringLiteral("/dev/snd"))
                .entryList({QStringLiteral("pcmC*")}, QDir::System)
                .isEmpty();
}
#endif

void logLine(void*, int level, const libvlc_log_t*, const char* format, va_list args)
{
    if (level < LIBVLC_ERROR)
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    DBG::OutputDebug("[VLCComponent] libvlc: %s", text);
}

}  // namespace

namespace VlcApi {

QList<QByteArray> instanceOptions()
{
    QList<QByteArray> options;
    for (const char* option : kInstanceOptions)
        options << QByteArray(option);
#if !defined(Q_OS_MACOS)
    if (!hasSoundOutput())
        options << QByteArray("--aout=adummy");
#endif
    return options;
}

libvlc_instance_t* newInstance()
{
    const QList<QByteArray> options = instanceOptions();
    std::vector<const char*> argv;
    for (const QByteArray& option : options)
        argv.push_back(option.constData());
    libvlc_instance_t* instance = libvlc_new(int(argv.size()), argv.data());
    if (instance)
        libvlc_log_set(instance, logLine, nullptr);
    return instance;
}

libvlc_media_t* newMedia(libvlc_instance_t* instance, const char* path,
                         const QList<QByteArray>& options)
{
    if (!instance || !path)
        return nullptr;
    libvlc_media_t* media = libvlc_media_new_path(instance, path);
    if (!media)
        return nullptr;
    for (const QByteArray& option : options)
        libvlc_media_add_option(media, option.constData());
    return media;
}

void setNativeView(libvlc_media_player_t* player, QWidget* widget)
{
    if (!player || !widget)
        return;
    // Our own X window, without turning the surfaces around it native; the
    // video covers it, so Qt must not paint or clear it.
    const bool wasNative = widget->testAttribute(Qt::WA_NativeWindow);
    widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    const WId window = widget->winId();
    // Qt 5.15 puts a window made native after it was shown at the corner of
    // its native parent when the widgets between are not native; a change
    // of geometry makes Qt place it where the widget is.
    if (!wasNative && widget->isVisible()) {
        const QRect geometry = widget->geometry();
        widget->setGeometry(geometry.adjusted(0, 0, 1, 0));
        widget->setGeometry(geometry);
    }
    libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(window));
}

bool hasNativeView(libvlc_media_player_t* player)
{
    return player && libvlc_media_player_get_xwindow(player) != 0;
}

void setTime(libvlc_media_player_t* player, qint64 ms, bool fast)
{
    Q_UNUSED(fast);
    if (player)
        libvlc_media_player_set_time(player, ms < 0 ? 0 : ms);
}

QVector<int> videoTrackIds(libvlc_media_player_t* player)
{
    QVector<int> ids;
    if (!player)
        return ids;
    libvlc_track_description_t* list = libvlc_video_get_track_description(player);
    for (libvlc_track_description_t* t = list; t; t = t->p_next) {
        if (t->i_id >= 0)
            ids << t->i_id;
    }
    if (list)
        libvlc_track_description_list_release(list);
    return ids;
}

bool selectVideoTrack(libvlc_media_player_t* player, int id)
{
    if (!player || libvlc_video_get_track(player) == id)
        return false;
    libvlc_video_set_track(player, -1);
    return libvlc_video_set_track(player, id) == 0;
}

int audioTrack(libvlc_media_player_t* player)
{
    return player ? libvlc_audio_get_track(player) : -1;
}

bool isWindingDown(libvlc_media_player_t* player)
{
    if (!player)
        return true;
    const libvlc_state_t state = libvlc_media_player_get_state(player);
    return state == libvlc_Ended || state == libvlc_Error || state == libvlc_Stopped;
}

int takeSnapshot(libvlc_media_player_t* player, const QString& path, unsigned width,
                 unsigned height)
{
    if (!player)
        return -1;
    QFile::remove(path);
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
        const int result = libvlc_video_take_snapshot(
            player, 0, QFile::encodeName(path).constData(), width, height);
        if (result != 0)
            return result;
        const QFileInfo written(path);
        if (written.isFile() && written.size() > 0)
            return 0;
    }
    return -1;
}

QString mediaPath(libvlc_media_player_t* player)
{
    if (!player)
        return {};
    libvlc_media_t* media = libvlc_media_player_get_media(player);
    if (!media)
        return {};
    char* mrl = libvlc_media_get_mrl(media);
    libvlc_media_release(media);
    if (!mrl)
        return {};
    const QString path = QUrl(QString::fromUtf8(mrl)).toLocalFile();
    libvlc_free(mrl);
    return path;
}

}  // namespace VlcApi
