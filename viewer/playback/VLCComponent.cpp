#include "VLCComponent.h"

#include "DBG.h"
#include "PlayerInterface.h"
#include "VlcApi.h"
#include "VlcWorker.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

std::atomic<int> VLCComponent::currentState{0};
std::atomic<int> VLCComponent::totalChNum{0};
std::atomic<int> VLCComponent::esTrackNum{0};
std::atomic<int> VLCComponent::isClick{StopReason::MediaEnded};
QPointer<QWidget> VLCComponent::widget[3];

namespace {

constexpr int kPlayers = 3;
// A recording whose player 0 shows no picture this long after Play() (a
// video codec libvlc cannot decode) is ended as if it had played out.
constexpr int kFirstPictureMs = 5000;
// The players of a joint start are let run this long after Play() even when
// not all of them hold at their first picture (a recording shorter than its
// caching never buffers while held; a decoder that never makes a picture).
constexpr int kHoldWaitMs = 3000;
// 3.0 shows a player's first picture up to about 150 ms after its decoders
// have it (its video output renders the first one slowly); a joint start
// lets the players run that much after the last holds at its first picture,
// or the pictures due meanwhile are dropped.
constexpr int kFirstShowMs = 150;
// The longest a seek waits, paused, for the players to have buffered again
// (a few ms usually; hundreds right after a start on a loaded machine,
// while 3.0 still sets up the decoders; a player sought into the last
// 300 ms, its file caching, buffers only once it runs), and how long it then
// gives their decoders (no event tells when they are done; the new pictures
// are there 30-60 ms after the seek, a few ms after all have buffered).
// The clocks stay together without it; a player let run before its decoder
// has got there only shows its new picture later than the others.
constexpr int kSeekSettleMs = 1000;
constexpr int kDecodeSettleMs = 100;
// 3.0 stalls for seconds on a seek below rate 1.0: the seek is made at 1.0
// and the rate comes back this much later.
constexpr int kRateRestoreMs = 300;
constexpr unsigned kSnapshotWidth = 1920;
constexpr unsigned kSnapshotHeight = 1080;

void console(const char* text)
{
    qDebug("%s", text);
}

}  // namespace

VLCComponent::VLCComponent()
    : QObject(nullptr)
    , m_worker(new VlcWorker)
    , m_rateRestore(new QTimer(this))
{
    DBG::OutputDebug("VLCComponent::VLCComponent");
    m_rateRestore->setSingleShot(true);
    m_rateRestore->setInterval(kRateRestoreMs);
    connect(m_rateRestore, &QTimer::timeout, this, [this] {
        const double rate = m_rate;
        if (!stopUnderWay())
            m_worker->post([this, rate] { setRateAll(rate); });
    });
    Initial();
}

VLCComponent::~VLCComponent()
{
    hookEvents(false);
    // What is queued still runs (its signals reach no one now), then the
    // players stop and the thread ends.
    m_worker->post([this] { stopPlayers(); });
    m_worker.reset();
    for (libvlc_media_player_t*& player : players) {
        if (player)
            libvlc_media_player_release(player);
        player = nullptr;
    }
    if (instance)
        libvlc_release(instance);
    instance = nullptr;
}

void VLCComponent::Initial()
{
    DBG::OutputDebug("VLCComponent::Initial");
    instance = VlcApi::newInstance();
    if (!instance) {
        DBG::OutputError("[VLCComponent]: libvlc could not be set up, nothing will play");
    } else {
        players[0] = libvlc_media_player_new(instance);
        if (!players[0]) {
            DBG::OutputError("[VLCComponent]: no media player, nothing will play");
        } else {
            for (int i = 1; i < kPlayers; ++i)
                players[i] = libvlc_media_player_new(instance);
            eventManager = libvlc_media_player_event_manager(players[0]);
            hookEvents(true);
        }
    }
    connect(this, &VLCComponent::send_ShowWidget, this, &VLCComponent::recv_ShowWidget);
    currentState = EngineState::Initialised;
}

// The callbacks: player 0's as 4.0 has them (the stream ones without user
// data) and its end and error, which 3.0 reports instead of a stop; and, to
// start the channels in step, every player's hold and buffering and the
// errors and ends of players 1 and 2.
void VLCComponent::hookEvents(bool attach)
{
    struct Hook
    {
        int from, to;  // players
        libvlc_event_e type;
        libvlc_callback_t callback;
        bool engine;  // the engine as user data
    };
    static const Hook kHooks[] = {
        {0, 0, VlcApi::kEventPlaying, VLC_Playing_cb, true},
        {0, 0, VlcApi::kEventVout, VLC_Display_cb, true},
        {0, 0, VlcApi::kEventEndReached, VLC_Ended_cb, true},
        {0, 0, VlcApi::kEventError, VLC_Ended_cb, true},
        {0, 0, VlcApi::kEventStreamAdded, VLC_ES_Added_cb, false},
        {0, 0, VlcApi::kEventStreamDeleted, VLC_ES_Deleted_cb, false},
        {0, 2, VlcApi::kEventBuffering, VLC_Buffering_cb, true},
        {0, 2, VlcApi::kEventPaused, VLC_Paused_cb, true},
        {1, 2, VlcApi::kEventError, VLC_SideEnded_cb, true},
        {1, 2, VlcApi::kEventEndReached, VLC_SideEnded_cb, true},
    };
    for (const Hook& hook : kHooks) {
        for (int i = hook.from; i <= hook.to; ++i) {
            if (!players[i])
                continue;
            libvlc_event_manager_t* events = libvlc_media_player_event_manager(players[i]);
            void* data = hook.engine ? this : nullptr;
            if (attach)
                libvlc_event_attach(events, hook.type, hook.callback, data);
            else
                libvlc_event_detach(events, hook.type, hook.callback, data);
        }
    }
}

bool VLCComponent::waitForStopped(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (currentState == EngineState::Stopped)
            return true;
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(100, left)));
    }
    DBG::OutputError("[VLCComponent]: not stopped after %d ms (state %d), going on", timeoutMs,
                     currentState.load());
    return false;
}

bool VLCComponent::stopUnderWay() const
{
    return m_stopsUnderWay > 0;
}

// Worker: no event tells when 3.0's decoders or outputs are done, so the
// worker gives them ms, cut short by a stop.
void VLCComponent::settle(int ms) const
{
    QElapsedTimer clock;
    clock.start();
    while (!stopUnderWay() && clock.elapsed() < ms)
        QThread::msleep(2);
}

int VLCComponent::playerCount() const
{
    return std::clamp(totalChNum.load(), 1, kPlayers);
}

int VLCComponent::playerIndex(const void* player) const
{
    for (int i = 0; i < kPlayers; ++i) {
        if (players[i] && players[i] == player)
            return i;
    }
    return -1;
}

libvlc_media_player_t* VLCComponent::playerAt(int index) const
{
    return index >= 0 && index < kPlayers ? players[index] : nullptr;
}

// --- binding ----------------------------------------------------------------

void VLCComponent::SetVideoWindow(int index, QWidget* window)
{
    DBG::OutputDebug("VLCComponent::SetVideoWindow");
    if (index >= 0 && index < kPlayers)
        widget[index] = window;
}

bool VLCComponent::CheckMp4(const char* path)
{
    DBG::OutputDebug("VLCComponent::CheckMp4");
    const QString name = QFileInfo(QString::fromUtf8(path ? path : "")).fileName();
    eachPath = name.endsWith(QLatin1String("_1.mp4")) || name.endsWith(QLatin1String("_2.mp4"))
               || name.endsWith(QLatin1String("_3.mp4"));
    return eachPath;
}

void VLCComponent::SetFile(const char* path, int channelCount, double length)
{
    DBG::OutputDebug("VLCComponent::SetFile");
    if (!players[0])
        return;
    m_timeline.restart("SetFile, %d channels", channelCount);
    // A description that gave no channel still has its file played on player
    // 0; a fourth track has no player.
    totalChNum = std::clamp(channelCount, 1, kPlayers);
    totalTime = length;
    isClick = StopReason::MediaEnded;
    ++m_binding;
    m_lastTime = 0;
    m_lastLength = 0;
    m_lastPosition = 0;
    for (auto& step : m_start)
        step = Running;
    m_ownTracks = false;

    // The views are set once per player (a swap of surfaces moves the
    // widgets, not the views); a player whose widget came later gets it now.
    for (int i = 0; i < kPlayers; ++i) {
        if (players[i] && widget[i] && !VlcApi::hasNativeView(players[i]))
            VlcApi::setNativeView(players[i], widget[i]);
    }

    if (eachPath) {
        SetEachPath(path);
        return;
    }
    // Player 0 keeps its sound, the others play silent.  3.0 reads a media's
    // options when a player starts it, not when it is bound, so players 1 and
    // 2 get a media of their own with "no-audio"; they start held, to take
    // their own track before they decode anything.
    const QByteArray file(path ? path : "");
    const int count = totalChNum;
    if (count > 1)
        startTogether(count, true);
    m_worker->post([this, file, count] {
        resetStart();
        bindMedia(0, file, 1, {});
        if (count > 1)
            bindMedia(1, file, count - 1,
                      {QByteArray("no-audio"), QByteArray(VlcApi::kHeldStartOption)});
        m_timeline.mark("worker: media bound");
    });
    currentState = EngineState::MediaSet;
}

void VLCComponent::SetEachPath(const char* path)
{
    DBG::OutputDebug("VLCComponent::SetEachPath");
    const QFileInfo given(QString::fromUtf8(path ? path : ""));
    const QString folder = QDir::toNativeSeparators(given.absolutePath());
    const QString base = given.completeBaseName();
    const QString prefix = base.contains(QLatin1Char('_')) ? base.left(base.size() - 2) : base;

    QList<QByteArray> files;
    for (const char* suffix : {"_1.mp4", "_2.mp4", "_3.mp4"}) {
        const QString name = folder + QDir::separator() + prefix + QLatin1String(suffix);
        if (QFileInfo(name).isFile())
            files << name.toUtf8();
    }
    if (!files.isEmpty())
        totalChNum = int(files.size());
    else
        DBG::OutputError("[VLCComponent]: no sibling file of %s", path ? path : "");
    if (files.size() > 1)
        startTogether(int(files.size()), false);

    m_worker->post([this, files] {
        resetStart();
        // Nothing found: no player may keep the last recording's media.
        if (files.isEmpty()) {
            for (libvlc_media_player_t* player : players) {
                if (player)
                    libvlc_media_player_set_media(player, nullptr);
            }
        }
        for (int k = 0; k < files.size(); ++k) {
            QList<QByteArray> options;
            if (k > 0)
                options << QByteArray("no-audio");
            options << QByteArray(":demux=avformat");
            bindMedia(k, files[k], 1, options);
        }
        m_timeline.mark("worker: %d sibling media bound", int(files.size()));
    });
    currentState = EngineState::MediaSet;
}

// Worker: binds path to players first .. first + count - 1.  Every player gets
// a media of its own: 3.0 counts a media's references without atomics, and
// each player's input thread takes and drops references to its media, so a
// media shared by two playing players is freed too early.
void VLCComponent::bindMedia(int first, const QByteArray& path, int count,
                             const QList<QByteArray>& options)
{
    for (int i = first; i < first + count && i < kPlayers; ++i) {
        if (!players[i])
            continue;
        libvlc_media_t* media = VlcApi::newMedia(instance, path.constData(), options);
        libvlc_media_player_set_media(players[i], media);
        if (media)
            libvlc_media_release(media);
    }
}

// Worker, before a binding: what the players report of their start counts
// from here on (a stop queued before has ended).
void VLCComponent::resetStart()
{
    for (int i = 0; i < kPlayers; ++i) {
        m_heldNow[i] = false;
        m_buffered[i] = BufferWaits;
    }
}

// Players 0 .. count-1 start together (see m_start); with ownTracks players
// 1 and 2 first take their track, held.  Play() bounds the joint start.
void VLCComponent::startTogether(int count, bool ownTracks)
{
    m_heldBinding = m_binding.load();
    m_ownTracks = ownTracks;
    for (int i = 0; i < count && i < kPlayers; ++i)
        m_start[i] = ownTracks && i > 0 ? HeldForTrack : ToHoldAtPicture;
}

bool VLCComponent::startUnderWay(int binding) const
{
    return m_heldBinding == binding && m_releasedBinding != binding;
}

int VLCComponent::GetMp4ChNum()
{
    DBG::OutputDebug("VLCComponent::GetMp4ChNum");
    return totalChNum;
}

// --- playing ------------------------------------------------------------------

int VLCComponent::Play()
{
    DBG::OutputDebug("VLCComponent::Play");
    console("VLCComponent::Play");
    if (!players[0])
        return -1;
    const int binding = m_binding;
    const int count = playerCount();
    m_rate = 1.0;
    m_timeline.mark("Play");
    m_worker->post([this, binding, count] {
        if (binding != m_binding)
            return;
        m_timeline.mark("worker: starting %d players", count);
        if (VlcApi::mediaPath(players[0]).isEmpty()) {
            stopByItself(binding, "nothing bound to play");
            return;
        }
        for (int i = 0; i < count; ++i) {
            if (!players[i])
                continue;
            libvlc_media_player_play(players[i]);
            libvlc_media_player_set_rate(players[i], 1.0f);
        }
        m_timeline.mark("worker: players started");
    });
    emit send_setBlockEvent(true);

    if (m_heldBinding == binding) {
        QTimer::singleShot(kHoldWaitMs, this, [this, binding] {
            m_worker->post([this, binding] {
                release(binding, "worker: not every player held at its first picture in time, all run");
            });
        });
    }

    QTimer::singleShot(kFirstPictureMs, this, [this, binding] {
        const int state = currentState;
        if (binding != m_binding || m_shownBinding == binding || stopUnderWay()
            || state == EngineState::StopRequested || state == EngineState::Stopped)
            return;
        stopByItself(binding, "no picture from the recording");
    });
    return 0;
}

// Worker.
void VLCComponent::setPausedAll(bool paused)
{
    for (int i = 0; i < playerCount(); ++i) {
        if (players[i])
            libvlc_media_player_set_pause(players[i], paused ? 1 : 0);
    }
}

// Worker.
void VLCComponent::setRateAll(double rate)
{
    for (int i = 0; i < playerCount(); ++i) {
        if (players[i])
            libvlc_media_player_set_rate(players[i], float(rate));
    }
}

// Every player goes to one time.  3.0 ties a player's clock after a seek to
// the moment it has buffered again, so players that seek while running end
// up apart by however their buffering differed; players that seek while
// paused tie their clocks to the moment they are let run, which is the same
// for all.  Hence Together: pause, seek, wait until every player has
// buffered and decoded (bounded), run; StayPaused: the same without the
// run, which comes with Resume.  3.0's time of player 0 moves in 250 ms
// steps, so bringing the others to it one by one would set them apart by
// up to that much.
void VLCComponent::seekPlayers(qint64 ms, SeekMode mode, double rate)
{
    endJointStart(m_binding);  // this move puts them in step
    const int count = playerCount();
    const bool slow = rate < 1.0;
    if (slow)
        setRateAll(1.0);
    if (mode == Plain) {
        for (int i = 0; i < count; ++i)
            VlcApi::setTime(players[i], ms, true);
    } else {
        for (auto& phase : m_buffered)
            phase = BufferWaits;
        if (mode == Together)
            setPausedAll(true);
        for (int i = 0; i < count; ++i)
            VlcApi::setTime(players[i], ms, true);
        QElapsedTimer clock;
        clock.start();
        auto buffered = [&] {
            for (int i = 0; i < count; ++i) {
                if (players[i] && m_buffered[i] != BufferFull)
                    return false;
            }
            return true;
        };
        m_timeline.mark("worker: %d players sought to %lld ms", count, (long long)ms);
        while (!buffered() && !stopUnderWay() && clock.elapsed() < kSeekSettleMs)
            QThread::msleep(2);
        m_timeline.mark(buffered() ? "worker: all buffered" : "worker: buffering wait ran out");
        // Buffered is not decoded: the decoders go on from the key frame
        // before the time to it.
        settle(kDecodeSettleMs);
        if (mode == Together)
            setPausedAll(false);
        m_timeline.mark(mode == Together ? "worker: players run" : "worker: players stay paused");
    }
    if (slow)
        QMetaObject::invokeMethod(this, [this] { m_rateRestore->start(); });
}

void VLCComponent::seek(qint64 ms, SeekMode mode)
{
    const double rate = m_rate;
    postMove(ms, [this, ms, mode, rate] { seekPlayers(ms, mode, rate); });
}

// A job that takes the players to target: until it is done, target is
// where player 0 counts as being.
void VLCComponent::postMove(qint64 target, std::function<void()> job)
{
    m_timeline.restart("move to %lld ms", (long long)target);
    m_moveTarget = std::max<qint64>(target, 0);
    ++m_movesQueued;
    m_worker->post([this, job = std::move(job)] {
        job();
        --m_movesQueued;
    });
}

void VLCComponent::Pause()
{
    DBG::OutputDebug("VLCComponent::Pause");
    if (stopUnderWay())
        return;
    // Every player paused, not toggled: 3.0 updates a player's own playing
    // flag later, from its input thread, so a toggle right after a resume
    // could resume again.
    m_worker->post([this] { setPausedAll(true); });
    currentState = EngineState::Paused;
}

void VLCComponent::Resume()
{
    DBG::OutputDebug("VLCComponent::Resume");
    if (stopUnderWay())
        return;
    runAll();
}

// --- stopping -------------------------------------------------------------------

void VLCComponent::Stop(int reason)
{
    DBG::OutputDebug("VLCComponent::Stop");
    console("Stop");
    const bool wasPaused = currentState == EngineState::Paused;
    currentState = EngineState::StopRequested;
    emit send_setLogo(true);
    emit send_setBlockEvent(true);
    isClick = reason;
    m_rateRestore->stop();
    ++m_stopsUnderWay;
    const int binding = m_binding;
    m_worker->post([this, wasPaused, binding] {
        // A paused player is let run first, at rate 1.0: 3.0 can take seconds
        // to stop one that was sought while paused (as players 1 and 2 of a
        // joint start are).
        if (wasPaused || startUnderWay(binding)) {
            setPausedAll(false);
            setRateAll(1.0);
        }
        stopPlayers();
        VLC_Stop_cb(binding);
        --m_stopsUnderWay;
    });
}

// Worker: players 2 and 1 first, so that player 0's stop means all stopped.
void VLCComponent::stopPlayers()
{
    for (int i = kPlayers - 1; i >= 0; --i) {
        if (players[i])
            libvlc_media_player_stop(players[i]);
    }
}

// Player 0 ended by itself (its end, an error, no video): 4.0 reports that
// with its stopped event.  Here the worker stops every player and then runs
// the stopped callback with the reason stored, once per binding.
void VLCComponent::stopByItself(int binding, const char* why)
{
    if (binding != m_binding || stopUnderWay()
        || m_selfStopBinding.exchange(binding) == binding)
        return;
    DBG::OutputInfo("[VLCComponent]: playback ended: %s", why);
    ++m_stopsUnderWay;
    m_worker->post([this, binding] {
        if (binding == m_binding) {
            stopPlayers();
            VLC_Stop_cb(binding);
        }
        --m_stopsUnderWay;
    });
}

// Worker, every player stopped: what 4.0's stopped callback does.
void VLCComponent::VLC_Stop_cb(int binding)
{
    // 3.0 ends a player's streams without reporting them deleted.
    esTrackNum = 0;
    const int reason = isClick;
    if (reason == StopReason::FileRemoved) {
        console("Stop cause File Remove");
        if (players[0])
            libvlc_media_player_set_media(players[0], nullptr);
    }
    // Stopped before the reason's signals: they reach the GUI thread queued,
    // and what they start there (the next recording's open) needs Stopped.
    // A recording bound while this stop was still under way (a waiter gave
    // up) keeps its MediaSet.
    if (binding == m_binding)
        currentState = EngineState::Stopped;
    switch (reason) {
    case StopReason::MediaEnded:
        emit send_GoNext();
        emit send_setBlockEvent(true);
        break;
    case StopReason::UserStop:
        emit send_setLogo(true);
        emit send_setBlockEvent(false);
        break;
    case StopReason::Plain:
        emit send_setBlockEvent(false);
        break;
    case StopReason::BackPastStart:
        emit send_GoBack();
        emit send_setBlockEvent(true);
        break;
    default:
        break;
    }
    console("********** event_occur libvlc_Stopped **********");
}

// --- moving -----------------------------------------------------------------------

qint64 VLCComponent::time0() const
{
    return std::max<qint64>(0, libvlc_media_player_get_time(players[0]));
}

// Where player 0 is, or is going: a move still waiting on the worker counts
// as done, so that jumps made one after the other add up.
qint64 VLCComponent::playTime() const
{
    if (m_movesQueued > 0)
        return m_moveTarget;
    return time0();
}

// Players run (again), state Playing.
void VLCComponent::runAll()
{
    m_worker->post([this] {
        endJointStart(m_binding);
        setPausedAll(false);
    });
    currentState = EngineState::Playing;
}

// A jump within the recording: a paused engine stays paused, a running one
// runs on from the target.
void VLCComponent::jumpTo(qint64 target)
{
    if (currentState == EngineState::Paused) {
        seek(target, StayPaused);
    } else {
        seek(target, Together);
        currentState = EngineState::Playing;
    }
}

void VLCComponent::Forward(int ms)
{
    DBG::OutputDebug("VLCComponent::Forward");
    if (stopUnderWay() || !players[0])
        return;
    if (ms < 0) {
        runAll();
        return;
    }
    const qint64 target = playTime() + ms;
    if (totalTime - double(target) <= 0) {
        // To the end; the players run out and the engine stops with reason 0.
        seek(qint64(totalTime), Plain);
        currentState = EngineState::Paused;
        return;
    }
    jumpTo(target);
}

void VLCComponent::Rewind(int ms)
{
    DBG::OutputDebug("VLCComponent::Rewind");
    if (stopUnderWay() || !players[0])
        return;
    if (ms < 0) {
        runAll();
        Stop(StopReason::BackPastStart);
        return;
    }
    const qint64 target = playTime() - ms;
    if (target < 0) {
        seek(0, Together);
        currentState = EngineState::Paused;
        return;
    }
    jumpTo(target);
}

void VLCComponent::Seek(int ms)
{
    DBG::OutputDebug("VLCComponent::Seek");
    if (stopUnderWay())
        return;
    seek(ms, currentState == EngineState::Paused ? StayPaused : Together);
}

void VLCComponent::NextFrame()
{
    DBG::OutputDebug("VLCComponent::NextFrame");
    if (stopUnderWay())
        return;
    // 3.0: the first step after a seek while paused shows no new picture
    // (the one after it two frames on).
    m_worker->post([this] {
        for (int i = 0; i < playerCount(); ++i) {
            if (players[i])
                libvlc_media_player_next_frame(players[i]);
        }
    });
}

void VLCComponent::SetSpeed(double rate)
{
    DBG::OutputDebug("VLCComponent::SetSpeed");
    if (stopUnderWay() || !players[0])
        return;
    m_rate = rate;
    const bool paused = currentState == EngineState::Paused;
    // Back one second, not below 0, every player together; in Paused the
    // players stay where they are, paused.
    const qint64 target = std::max<qint64>(playTime() - 1000, 0);
    auto job = [this, rate, paused, target] {
        setPausedAll(true);
        setRateAll(rate);
        if (!paused)
            seekPlayers(target, Together, rate);
    };
    if (paused)
        m_worker->post(job);
    else
        postMove(target, job);
}

void VLCComponent::SetVolume(int volume)
{
    DBG::OutputDebug("VLCComponent::SetVolume");
    if (stopUnderWay() || !players[0])
        return;
    libvlc_audio_set_volume(players[0], volume);
}

void VLCComponent::SetMute(bool mute)
{
    DBG::OutputDebug("VLCComponent::SetMute");
    if (stopUnderWay() || !players[0])
        return;
    libvlc_audio_set_volume(players[0], mute ? 0 : PlayerInterface::audioInfo.volume);
}

// --- reading ------------------------------------------------------------------------

double VLCComponent::GetCurrentPos()
{
    if (!stopUnderWay() && players[0])
        m_lastPosition = std::max(0.0, double(libvlc_media_player_get_position(players[0])));
    return m_lastPosition;
}

double VLCComponent::VLCGetCurrentTime()
{
    if (!stopUnderWay() && players[0])
        m_lastTime = playTime();
    return double(m_lastTime);
}

double VLCComponent::GetTotalTime()
{
    if (!stopUnderWay() && players[0])
        m_lastLength = std::max<qint64>(0, libvlc_media_player_get_length(players[0]));
    return double(m_lastLength);
}

int VLCComponent::GetImage(int channel, const char* path)
{
    DBG::OutputDebug("VLCComponent::GetImage");
    if (channel < 0 || channel >= kPlayers || !players[channel] || !path || stopUnderWay())
        return -1;
    const int result = VlcApi::takeSnapshot(players[channel], QString::fromUtf8(path),
                                            kSnapshotWidth, kSnapshotHeight);
    if (result != 0)
        DBG::OutputWarning("[VLCComponent]: no snapshot of channel %d", channel);
    return result;
}

void VLCComponent::VLC_VideoFlip(int channel, bool flipped)
{
    DBG::OutputDebug("VLCComponent::VLC_VideoFlip %d %d", channel, flipped ? 1 : 0);
}

void VLCComponent::recv_ShowWidget(bool show)
{
    DBG::OutputDebug("VLCComponent::recv_ShowWidget");
    if (!show)
        return;
    const int count = playerCount();
    for (int i = 1; i < count; ++i) {
        QWidget* w = widget[i];
        if (!w)
            continue;
        const int width = w->parentWidget() ? w->parentWidget()->width() : w->width();
        w->setGeometry(0, 0, width, w->height());
    }
    for (int i = 0; i < count; ++i) {
        if (!widget[i])
            continue;
        widget[i]->repaint();
        widget[i]->show();
    }
    emit send_setBlockEvent(false);
}

// --- libvlc callbacks: atomics, signals and worker jobs only ----------------------------

// Player 0 plays (it also says so after every resume).  3.0 reports it once
// its input is open with the streams known, so a recording without a video
// track ends here instead of waiting for a picture that cannot come.  (4.0's
// engine also brought players 1 and 2 to player 0's time here; see
// seekPlayers for why 3.0 moves every player at once instead.)
void VLCComponent::VLC_Playing_cb(const libvlc_event_t*, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    const int binding = self->m_binding;
    if (self->m_playingBinding.exchange(binding) == binding)
        return;
    self->m_timeline.mark("player 0 playing");
    self->m_worker->post([self, binding] { self->checkVideoTrack(binding); });
}

void VLCComponent::checkVideoTrack(int binding)
{
    if (binding != m_binding || stopUnderWay())
        return;
    if (VlcApi::videoTrackIds(players[0]).isEmpty())
        stopByItself(binding, "the recording has no video track");
}

// Player 0's video output.  3.0 reports it several times per recording and
// also when the output goes (count 0); only the first picture counts.
void VLCComponent::VLC_Display_cb(const libvlc_event_t* event, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    if (event->u.media_player_vout.new_count <= 0)
        return;
    const int binding = self->m_binding;
    if (self->m_shownBinding.exchange(binding) == binding)
        return;
    self->m_timeline.mark("player 0 video output");
    self->m_worker->post([self, binding] { self->showVideo(binding); });
}

// Worker: the first picture of player 0.
void VLCComponent::showVideo(int binding)
{
    if (binding != m_binding || stopUnderWay() || VlcApi::isWindingDown(players[0]))
        return;
    m_timeline.mark("worker: first picture");
    setRateAll(1.0);

    int state = currentState;
    while (state != EngineState::StopRequested && state != EngineState::Stopped
           && !currentState.compare_exchange_weak(state, EngineState::Playing)) {
    }
    emit send_ShowWidget(true);
    emit send_setLogo(false);
    emit send_playNow();
    m_timeline.mark("worker: send_playNow");
}

// A player reported that it paused: held at its start to take its track,
// or at its first picture.
void VLCComponent::VLC_Paused_cb(const libvlc_event_t* event, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    const int index = self->playerIndex(event->p_obj);
    if (index < 0)
        return;
    const int binding = self->m_binding;
    int step = HoldingAtPicture;
    if (self->m_start[index].compare_exchange_strong(step, HeldAtPicture)) {
        self->m_timeline.mark("player %d holds at its first picture", index);
        self->m_worker->post([self, binding] { self->releaseWhenReady(binding); });
    } else if (step == HeldForTrack && !self->m_heldNow[index].exchange(true)) {
        self->m_timeline.mark("player %d held at its start", index);
        self->m_worker->post([self, binding, index] { self->takeHeldTrack(binding, index); });
    }
}

// Player 1 or 2 could not open its media (a sibling file that went) or
// ended (one shorter than the others): it holds nothing up.
void VLCComponent::VLC_SideEnded_cb(const libvlc_event_t* event, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    const int index = self->playerIndex(event->p_obj);
    if (index < 1)
        return;
    self->m_start[index] = Failed;
    self->m_timeline.mark("player %d %s", index,
                          event->type == VlcApi::kEventError ? "reported an error" : "ended");
    const int binding = self->m_binding;
    self->m_worker->post([self, binding] { self->releaseWhenReady(binding); });
}

// Worker: player `index` (1 or 2 of a file with several video tracks) is
// held at its start and has buffered: it takes its own track (3.0 switches
// a held player without a picture of the first track) and starts from the
// beginning again, running.  Buffering anew while it runs, 3.0 waits for
// the new track's decoder and output to have the first picture before the
// player's clock starts (held, it would start the clock first and drop the
// pictures that come late).  Nothing is shown yet, so nothing goes back.
void VLCComponent::takeHeldTrack(int binding, int index)
{
    if (binding != m_binding || stopUnderWay() || !players[index] || !m_heldNow[index]
        || m_buffered[index] != BufferFull || m_start[index] != HeldForTrack)
        return;
    const QVector<int> ids = VlcApi::videoTrackIds(players[index]);
    if (index < ids.size() && VlcApi::selectVideoTrack(players[index], ids[index]))
        m_timeline.mark("worker: player %d took track %d", index, ids[index]);
    if (m_releasedBinding == binding) {
        // The others were let run without it.
        m_start[index] = Running;
    } else {
        m_buffered[index] = BufferWaits;
        m_start[index] = ToHoldAtPicture;
        VlcApi::setTime(players[index], 0, false);
    }
    if (currentState != EngineState::Paused)
        libvlc_media_player_set_pause(players[index], 0);
}

// Worker: player `index` has buffered and its decoders are making its first
// picture; 3.0 starts its clock once they have it.  Asked now, it holds
// right then, with its first picture shown.
void VLCComponent::holdAtPicture(int binding, int index)
{
    int step = ToHoldAtPicture;
    if (binding != m_binding || stopUnderWay() || !startUnderWay(binding)
        || !m_start[index].compare_exchange_strong(step, HoldingAtPicture))
        return;
    libvlc_media_player_set_pause(players[index], 1);
}

// Worker: the joint start ends once every player in use holds at its
// first picture.  Players that held after their clock started and are let
// run at one moment play in step from there on: 3.0 moves a player's clock
// on by the time it held.  Nothing needs to be sought.
void VLCComponent::releaseWhenReady(int binding)
{
    if (binding != m_binding || !startUnderWay(binding))
        return;
    for (int i = 0; i < playerCount(); ++i) {
        const int step = m_start[i];
        if (players[i] && step != HeldAtPicture && step != Failed && step != Running)
            return;
    }
    if (m_heldAllBinding.exchange(binding) == binding)
        return;
    m_timeline.mark("worker: every player holds at its first picture");
    // Here, not on the GUI thread: a snapshot asked for meanwhile waits
    // there for a picture that only the players let run can show.
    settle(kFirstShowMs);
    release(binding, "worker: all run");
}

// Worker, once per binding: the players of a joint start run.  A pause
// asked for meanwhile keeps them held; Resume lets them run together.
void VLCComponent::release(int binding, const char* why)
{
    if (binding != m_binding || stopUnderWay() || !startUnderWay(binding))
        return;
    m_timeline.mark("%s", why);
    endJointStart(binding);
    if (currentState != EngineState::Paused)
        setPausedAll(false);
}

// Worker: no player holds for the joint start any more (they are let run, or
// a move or a resume takes them on together).
void VLCComponent::endJointStart(int binding)
{
    if (!startUnderWay(binding))
        return;
    m_releasedBinding = binding;
    for (int i = 0; i < kPlayers; ++i) {
        // One still held for its track has not buffered (it takes it when
        // it has); one that reported nothing takes it now.
        if (m_start[i] == HeldForTrack && !m_heldNow[i] && players[i]) {
            const QVector<int> ids = VlcApi::videoTrackIds(players[i]);
            if (i < ids.size() && VlcApi::selectVideoTrack(players[i], ids[i]))
                m_timeline.mark("worker: player %d switched late to track %d", i, ids[i]);
            m_start[i] = Running;
        } else if (m_start[i] != HeldForTrack) {
            m_start[i] = Running;
        }
    }
}

void VLCComponent::VLC_Buffering_cb(const libvlc_event_t* event, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    const int index = self->playerIndex(event->p_obj);
    if (index < 0)
        return;
    int phase = BufferWaits;
    if (event->u.media_player_buffering.new_cache < 100.0f) {
        if (self->m_buffered[index].compare_exchange_strong(phase, BufferFills))
            self->m_timeline.mark("player %d buffers", index);
        return;
    }
    phase = BufferFills;
    if (self->m_buffered[index].compare_exchange_strong(phase, BufferFull)) {
        self->m_timeline.mark("player %d buffered", index);
        const int binding = self->m_binding;
        const int step = self->m_start[index];
        if (step == HeldForTrack)
            self->m_worker->post([self, binding, index] { self->takeHeldTrack(binding, index); });
        else if (step == ToHoldAtPicture)
            self->m_worker->post([self, binding, index] { self->holdAtPicture(binding, index); });
    }
}

void VLCComponent::VLC_ES_Added_cb(const libvlc_event_t* event, void*)
{
    // 3.0 also announces its "Disable" entries (id -1), which are no stream.
    if (event->u.media_player_es_changed.i_id >= 0)
        ++esTrackNum;
}

void VLCComponent::VLC_ES_Deleted_cb(const libvlc_event_t* event, void*)
{
    if (event->u.media_player_es_changed.i_id < 0)
        return;
    int count = esTrackNum;
    while (count > 0) {
        if (esTrackNum.compare_exchange_weak(count, count - 1)) {
            currentState = EngineState::TrackRemoved;
            return;
        }
    }
}

void VLCComponent::VLC_Ended_cb(const libvlc_event_t* event, void* data)
{
    auto* self = static_cast<VLCComponent*>(data);
    self->stopByItself(self->m_binding, event->type == VlcApi::kEventError
                                            ? "libvlc reported an error"
                                            : "end of the recording");
}
