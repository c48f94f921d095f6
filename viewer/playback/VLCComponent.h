#pragma once

#include "VLCComponentTimeline.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

#include <vlc/vlc.h>

class QTimer;
class QWidget;
class VlcWorker;

// The engine's state, in VLCComponent::currentState.  There is no 8.
struct EngineState
{
    enum : int {
        Initialised = 1,
        MediaSet = 2,  // media bound, no picture yet: opens are refused
        Playing = 5,
        Paused = 6,
        StopRequested = 7,
        TrackRemoved = 9,
        Stopped = 10,
    };
};

// Why the engine was last stopped, in VLCComponent::isClick; it decides what
// follows when the players have stopped.
struct StopReason
{
    enum : int {
        MediaEnded = 0,     // nobody asked (end of media): send_GoNext
        NewFile = 1,        // another recording was chosen: nothing more
        UserStop = 2,       // stop click: logo on, input unblocked
        Plain = 3,          // other stops: input unblocked
        FileRemoved = 4,    // before a delete or a card format: player 0 unbound
        BackPastStart = 5,  // stepped back past the start: send_GoBack
    };
};

// The playback engine: up to three libvlc players, one per channel of the
// recording, drawing into the native views of three video widgets and kept
// in step.  Player 0 is the reference: its time, length, position and
// volume stand for the recording, only it plays sound.  The libvlc 3.0
// details are in VlcApi.h.
//
// Threads.  Every operation is called on the GUI thread and returns at once
// (GetImage waits for the next picture).  What they ask of the players runs
// on the engine's worker thread, in call order.  libvlc's callbacks and the
// worker write only the atomic statics below and emit signals, which reach
// receivers on the GUI thread queued.  send_setLogo and send_setBlockEvent
// emitted inside Play() and Stop() are delivered directly, inside the call.
//
// Stopping.  Stop() only asks: the state is StopRequested when it returns,
// and Stopped once every player has stopped (usually within tens of ms).
// The stop reason's signals are emitted just before Stopped is set.
// Whoever must wait for Stopped calls waitForStopped(), which gives up after
// kStopWaitMs and logs it; a wait of one's own (such as repeated checks of
// the state) must give up after the same time and log it too.  While a stop
// is under way only SetFile, Play and Stop act (queued behind the stop); the
// other operations are ignored and the getters return the last values read.
class VLCComponent : public QObject
{
    Q_OBJECT

public:
    VLCComponent();
    ~VLCComponent() override;

    static std::atomic<int> currentState;  // EngineState; 0 before the engine exists
    static std::atomic<int> totalChNum;    // players in use for the current recording, 1 to 3
    static std::atomic<int> esTrackNum;    // streams added on player 0 less those deleted
    static std::atomic<int> isClick;       // StopReason of the last stop
    static QPointer<QWidget> widget[3];    // video widget of player 0, 1, 2

    // The bound of every wait for Stopped.
    static constexpr int kStopWaitMs = 5000;
    // Blocks the calling thread, looking every 100 ms, until currentState is
    // Stopped (true) or timeoutMs have passed (false, with an error line in
    // the log).  Events are not processed meanwhile.
    static bool waitForStopped(int timeoutMs = kStopWaitMs);

    void SetVideoWindow(int index, QWidget* window);
    // The file name (folder left out) ends with "_1.mp4", "_2.mp4" or
    // "_3.mp4", case-sensitively: a per-camera sibling file.  Remembered for
    // the next SetFile.
    bool CheckMp4(const char* path);
    // Binds a recording: one file whose video track i plays on player i, or
    // (after CheckMp4 said so) the sibling files.  channelCount is taken
    // between 1 and 3; length (ms) bounds a forward jump.
    void SetFile(const char* path, int channelCount, double length);
    void SetEachPath(const char* path);
    int GetMp4ChNum();

    // -1 when libvlc could not be set up, else 0: the players start.
    int Play();
    void Pause();  // pauses every player; state Paused
    void Resume();
    void Stop(int reason);
    void Forward(int ms);
    void Rewind(int ms);
    void Seek(int ms);
    void NextFrame();
    void SetSpeed(double rate);
    void SetVolume(int volume);
    void SetMute(bool mute);

    double GetCurrentPos();      // player 0, 0 to 1
    double VLCGetCurrentTime();  // player 0, ms; where a move under way goes
    // A seek of the players posted and not yet done.
    bool isMoving() const { return m_movesQueued > 0; }
    double GetTotalTime();       // player 0, ms
    // A 1920 x 1080 snapshot of the channel's player into the file; 0 when
    // the file was written.
    int GetImage(int channel, const char* path);
    // Receives the channel's flip flag; the picture is not mirrored.
    void VLC_VideoFlip(int channel, bool flipped);

    // For tests and diagnostics.
    libvlc_media_player_t* playerAt(int index) const;

signals:
    void send_GoNext();
    void send_GoBack();
    void send_setLogo(bool show);
    void send_setBlockEvent(bool block);
    void send_playNow();
    void send_ShowWidget(bool show);

public slots:
    void recv_ShowWidget(bool show);

private:
    void Initial();
    void hookEvents(bool attach);

    static void VLC_Playing_cb(const libvlc_event_t* event, void* data);
    static void VLC_Display_cb(const libvlc_event_t* event, void* data);
    static void VLC_Paused_cb(const libvlc_event_t* event, void* data);
    static void VLC_SideEnded_cb(const libvlc_event_t* event, void* data);
    static void VLC_Buffering_cb(const libvlc_event_t* event, void* data);
    static void VLC_ES_Added_cb(const libvlc_event_t* event, void* data);
    static void VLC_ES_Deleted_cb(const libvlc_event_t* event, void* data);
    static void VLC_Ended_cb(const libvlc_event_t* event, void* data);
    // What 4.0's stopped event does: Stopped and the reason's action.  Runs
    // on the worker once every player has stopped.
    void VLC_Stop_cb(int binding);

    // How the players go to a time: Plain (each seeks as it runs), Together
    // (paused, sought, let run when all have buffered), StayPaused (sought
    // while paused, and kept so until all have buffered).
    enum SeekMode { Plain, Together, StayPaused };

    bool stopUnderWay() const;
    void settle(int ms) const;
    int playerCount() const;
    int playerIndex(const void* player) const;
    qint64 time0() const;
    qint64 playTime() const;
    void bindMedia(int first, const QByteArray& path, int count, const QList<QByteArray>& options);
    void resetStart();
    void startTogether(int count, bool ownTracks);
    void stopPlayers();
    void stopByItself(int binding, const char* why);
    void checkVideoTrack(int binding);
    void showVideo(int binding);
    void takeHeldTrack(int binding, int index);
    void holdAtPicture(int binding, int index);
    void releaseWhenReady(int binding);
    void release(int binding, const char* why);
    void endJointStart(int binding);
    bool startUnderWay(int binding) const;
    void seek(qint64 ms, SeekMode mode);
    void postMove(qint64 target, std::function<void()> job);
    void jumpTo(qint64 target);
    void runAll();
    void seekPlayers(qint64 ms, SeekMode mode, double rate);
    void setPausedAll(bool paused);
    void setRateAll(double rate);

    libvlc_instance_t* instance = nullptr;
    libvlc_media_player_t* players[3] = {nullptr, nullptr, nullptr};
    libvlc_event_manager_t* eventManager = nullptr;
    double totalTime = 0;   // ms, the end bound of a forward jump
    bool eachPath = false;  // the last name given to CheckMp4 was a sibling file

    std::unique_ptr<VlcWorker> m_worker;
    std::atomic<int> m_binding{0};       // bumped by every SetFile
    std::atomic<int> m_shownBinding{0};  // binding whose first picture was handled
    std::atomic<int> m_playingBinding{0};
    std::atomic<int> m_selfStopBinding{0};
    std::atomic<int> m_stopsUnderWay{0};
    std::atomic<qint64> m_lastTime{0};
    std::atomic<qint64> m_lastLength{0};
    std::atomic<double> m_lastPosition{0};
    // A recording with several channels starts every player on its own
    // and holds each right after its first picture; once all hold there,
    // they run at one moment.  Per player, how far its start has come:
    //   HeldForTrack      players 1 and 2 of a file with several video
    //                     tracks start held (VlcApi::kHeldStartOption) to
    //                     take their own track;
    //   ToHoldAtPicture   its decoders make its first picture;
    //   HoldingAtPicture  it was asked to hold there;
    //   HeldAtPicture     it holds, its first picture shown;
    //   Running           not part of a joint start (any more);
    //   Failed            its media could not be opened, or it ended.
    enum { Running, HeldForTrack, ToHoldAtPicture, HoldingAtPicture, HeldAtPicture, Failed };
    std::atomic<int> m_start[3] = {{Running}, {Running}, {Running}};
    std::atomic<bool> m_heldNow[3] = {{false}, {false}, {false}};  // HeldForTrack reported
    std::atomic<int> m_heldBinding{0};      // binding whose players start together
    std::atomic<int> m_releasedBinding{0};  // binding whose players were let run
    std::atomic<int> m_heldAllBinding{0};   // binding whose players all hold at their first picture
    std::atomic<bool> m_ownTracks{false};   // players share one file: player i takes track i
    // Per player, how far its buffering has come since its start or the
    // last seek: a report of less than 100% first, then 100%.  Reports
    // still under way from before a seek must not count for it.
    enum { BufferWaits, BufferFills, BufferFull };
    std::atomic<int> m_buffered[3] = {{BufferWaits}, {BufferWaits}, {BufferWaits}};
    std::atomic<int> m_movesQueued{0};  // seeks posted and not yet done
    std::atomic<qint64> m_moveTarget{0};  // ms, the last of them
    double m_rate = 1.0;
    QTimer* m_rateRestore = nullptr;
    VLCComponentTimeline m_timeline;
};
