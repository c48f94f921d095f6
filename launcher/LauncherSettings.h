#pragma once

// Keys of the launcher's own values in the settings store it shares with the
// viewer, and what they hold when the store has none.  The connectivity hosts
// are the viewer's keys: both programs check the same two hosts.
namespace LauncherSettings {

constexpr char kUpdateServiceKey[] = "launcherUpdateService";
constexpr char kCheckHost1Key[] = "checkHost1";
constexpr char kCheckHost2Key[] = "checkHost2";
constexpr char kUploadHostKey[] = "logUploadHost";
constexpr char kUploadPasswordKey[] = "logUploadPassword";
constexpr char kMaxDownloadKey[] = "launcherMaxDownloadBytes";

// No public service exists for this build; an installation sets its own.
constexpr char kDefaultUpdateService[] = "http://update.nevko-dashcam.invalid";
constexpr char kDefaultCheckHost1[] = "www.google.com";
constexpr char kDefaultCheckHost2[] = "www.cloudflare.com";
constexpr char kDefaultUploadHost[] = "upload.nevko-dashcam.invalid";
constexpr char kDefaultUploadPassword[] = "trelvis#442";

constexpr char kUploadUser[] = "trelvis";
constexpr int kUploadPort = 4422;
constexpr int kCheckPort = 443;
constexpr int kCheckWaitMs = 1000;

constexpr char kVersionModel[] = "orvilo3.trelvis.win";
constexpr char kDownloadModel[] = "orvilo3.trelvis.mac";

// A request that moves no byte for this long is given up, so that a silent
// service never keeps the viewer from starting.
constexpr int kTransferTimeoutMs = 30000;
// A reply is held in memory until it ends: one that grows past its cap (or
// announces more) is given up, so that a service that never stops sending
// cannot fill the memory.  The download's cap is the 350 MiB the viewer
// asks to be free for an update; a version answer is a few dozen bytes.
constexpr long long kDefaultMaxDownloadBytes = 350LL * 1048576;
constexpr long long kMaxAnswerBytes = 64 * 1024;
// After a crash the launcher waits this long for the log upload to end.
constexpr int kUploadWaitMs = 20000;

}  // namespace LauncherSettings
