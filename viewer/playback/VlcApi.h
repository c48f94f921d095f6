#pragma once

// The engine's one door to libvlc.  The engine is written against the
// calls, states and events of libvlc's 4.0 interface; libvlc 3.0 is what our
// platforms ship.  How each of them maps onto 3.0 (here unless said):
//
//   4.0                                  3.0
//   one option list (macOS)              one list per platform, instanceOptions();
//                                        on X11 file caching 300 ms (local files)
//   media_new_path(path)                 media_new_path(instance, path)
//   set_nsobject / get_nsobject          set_xwindow / get_xwindow (X11 id)
//   media options read at binding        read when a player starts: players 1
//                                        and 2 get a media of their own with
//                                        "no-audio" (VLCComponent::SetFile)
//   set_time(mp, ms, fast)               set_time(mp, ms): one kind of seek,
//                                        to the frame
//   get_tracklist / select_tracks_by_ids video_get_track_description /
//                                        video_set_track, switched off first
//   pause (toggle)                       set_pause(1): the toggle reads a
//                                        state the input thread sets later
//   stop_async, then Stopped event       stop() waits for the input thread:
//                                        VlcWorker runs it, and the engine's
//                                        stopped callback follows it
//   Stopped event at the end or on an    EndReached or EncounteredError on
//   error                                player 0 (VLCComponent::VLC_Ended_cb)
//   streams deleted at a stop            not reported: counted deleted once
//                                        the players have stopped
//   state 6 Stopping                     6 is Ended; see isWindingDown()
//   Playing event realigns players 1, 2  get_time moves in 250 ms steps: at
//                                        a start every player pauses as soon
//                                        as its clock has started (after its
//                                        first picture) and all run on at one
//                                        moment (VLCComponent::holdAtPicture);
//                                        every move seeks all players
//                                        together (VLCComponent::seekPlayers)
//   player i shows video track i         3.0 picks the first video track
//                                        itself and has no option for
//                                        another: players 1 and 2 of a file
//                                        with several start paused
//                                        (kHeldStartOption), take their
//                                        track, go back to the start to
//                                        buffer anew and run
//                                        (VLCComponent::takeHeldTrack)
//   take_snapshot result                 0 also on failure: the file is checked
//
// Event numbers 260 (Playing), 274 (Vout), 276 and 277 (elementary stream
// added and deleted) are the same in both; 3.0 also reports "Disable"
// pseudo-streams (id -1), which the engine does not count.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <vlc/vlc.h>

class QWidget;

namespace VlcApi {

// Events the engine attaches to player 0.
constexpr libvlc_event_e kEventPlaying = libvlc_MediaPlayerPlaying;            // 260
constexpr libvlc_event_e kEventVout = libvlc_MediaPlayerVout;                  // 274
constexpr libvlc_event_e kEventStreamAdded = libvlc_MediaPlayerESAdded;        // 276
constexpr libvlc_event_e kEventStreamDeleted = libvlc_MediaPlayerESDeleted;    // 277
// Players 1 and 2 report that they hold at their start (kHeldStartOption).
constexpr libvlc_event_e kEventPaused = libvlc_MediaPlayerPaused;              // 261
// Buffering progress (100: a player has buffered after its start or a seek).
// A player's reports come from its input thread, 100% just before 3.0 waits
// there for the decoders' first picture and then starts the player's clock
// (at once when the player is paused); a request queued from that report on
// is taken only after that.
constexpr libvlc_event_e kEventBuffering = libvlc_MediaPlayerBuffering;        // 259
// 3.0 reports a player that stopped by itself with these two; the engine
// turns them into the stop that 4.0 reports with its Stopped event.
constexpr libvlc_event_e kEventEndReached = libvlc_MediaPlayerEndReached;      // 265
constexpr libvlc_event_e kEventError = libvlc_MediaPlayerEncounteredError;     // 266

// The media option that starts a player paused.  3.0 selects the first
// video track before a player's first packet and gives no way to choose
// another beforehand; a track switched while the player runs either ends
// it (a silent player with no track selected for a moment reads as the end
// of the file) or is taken only once the first track's decoder has shown
// its picture.  Held at the start, the first track's decoder has received
// nothing yet, so the switch costs a few ms.  A held player goes on
// reading until it has buffered (a few ms for a local file) but decodes
// nothing; let run after that, its clock starts at once while its decoder
// and video output are set up only then (hundreds of ms), so the pictures
// due meanwhile come late and are dropped.  A player that buffers while it
// runs starts its clock only once its decoders have their first picture.
constexpr const char* kHeldStartOption = ":start-paused";

// The options the instance is created with, in order, for this platform.
QList<QByteArray> instanceOptions();

// A new instance with instanceOptions(); libvlc's own log lines go to the
// player status log (errors only).  Null when libvlc refuses.
libvlc_instance_t* newInstance();

// A media for a UTF-8 path with the given per-media options ("no-audio",
// ":demux=avformat"), or null.
libvlc_media_t* newMedia(libvlc_instance_t* instance, const char* path,
                         const QList<QByteArray>& options);

// Makes the widget a native window fit for video (set before play) and
// hands its X11 window to the player.
void setNativeView(libvlc_media_player_t* player, QWidget* widget);
bool hasNativeView(libvlc_media_player_t* player);

// 3.0 has no fast seek: every seek is taken to the frame.
void setTime(libvlc_media_player_t* player, qint64 ms, bool fast);

// The ids of the player's video tracks in file order (3.0's "Disable"
// entry left out).
QVector<int> videoTrackIds(libvlc_media_player_t* player);
// Shows track `id`.  3.0 opens a window of its own when the track changes
// while the old one plays, so the old one is switched off first.  Returns
// false when nothing changed (already shown, or the player has no input).
bool selectVideoTrack(libvlc_media_player_t* player, int id);
// The id of the audio track the player plays, -1 for none.
int audioTrack(libvlc_media_player_t* player);

// True when libvlc is done with the player's current media: 4.0's
// "stopping" (6), which in 3.0 is Ended (6), Error (7) or Stopped (5).
bool isWindingDown(libvlc_media_player_t* player);

// A snapshot of video output 0 scaled to width x height, written to path.
// Returns 0 when the file exists afterwards, libvlc's non-zero result or -1
// when it does not (3.0 reports success for snapshots it never writes).
// 3.0 takes the next picture shown within 500 ms, and a loaded machine can
// drop every late one for longer, so a missing file is asked for again.
int takeSnapshot(libvlc_media_player_t* player, const QString& path, unsigned width,
                 unsigned height);

// The media's location as a local path, empty when the player has none.
QString mediaPath(libvlc_media_player_t* player);

}  // namespace VlcApi
