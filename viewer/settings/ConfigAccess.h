#pragma once

#include "ConfigBin.h"
#include "FileFormatThread.h"
#include "JsonSettingData.h"

#include <QDir>
#include <QObject>
#include <QString>

class QWidget;
class WaitAlertView;

// The one reader and writer of a card's CONFIG/config.bin (format in
// configbin/ConfigBin.h).  A read fills the shared card state of
// SettingInfo (header copy, the model's groups with their values, the
// header texts) only when it succeeds: it parses into locals first, so a
// failed read leaves the previous card's state as it was.  The card read
// successfully is the only card ever written: the writer re-reads its
// header blocks and refuses when they changed, the card was removed or a
// different medium sits at its path.
class ConfigAccess : public QObject
{
    Q_OBJECT

public:
    ConfigAccess();
    // Interrupts and joins a format that is still running.
    ~ConfigAccess() override;

    // Results of readConfig.
    enum ReadResult : int {
        ReadOk = 0,
        ReadFailed = -1,      // the file exists but could not be read
        ModelUnknown = -2,    // no layout for the model text (or no usable description)
        ChecksumWrong = -3,
        FileMissing = -4,
    };

    // Reads card + "/CONFIG/config.bin".
    int readConfig(QDir card);
    // Replaces SettingInfo::configStructure by the groups of the model that
    // SettingValue::modelName names; false when the model has no layout.
    bool getModelConfigStruct();
    // Rewrites the open card's config.bin from SettingInfo::strct_cfg and
    // SettingInfo::configStructure: the header as read, fresh records and
    // checksum, every byte after the checksum as it was.  False (and
    // lastError) when nothing was written.
    bool writeMemory();

    // Why the last writeMemory failed, for the user.
    QString lastError;

    // The card the last successful read came from: the only write target.
    struct OpenedCard
    {
        bool open = false;
        QString root;              // the folder given to readConfig
        quint64 device = 0;        // the medium mounted there at the read
        configbin::Head head{};    // header blocks as read
    };
    static OpenedCard openedCard;

    // The card has gone or was closed: forgets it and empties the card
    // texts, the Wi-Fi password among them.
    static void closeCard();

    // Larger files are not a camera's settings file.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // Starts the format of the opened card (the card that
    // SettingValue::sdCardPath names must be it) behind the wait dialog.
    // 0 when the worker started; otherwise the run was refused before
    // anything was touched, and the user has been told why.
    int FileFormat(QWidget* parent);
    // Whether a format of the opened card may start now; when not, the user
    // is told why and onSendFileFormatFailed follows.
    bool formatPossible(FormatTarget* target = nullptr);

    // Resets the opened card's camera settings to the initial values of its
    // model's settings description and rewrites its config.bin as
    // writeMemory does, behind the wait dialog while the card is written.
    // False (and lastError) when nothing was written; the configuration
    // groups are then as they were.
    bool DeviceFactoryReset(QWidget* parent);
    // Every linked field of the rows that has an initial value takes it, and
    // the voice guide goes on.
    static void putInitialValues(const QList<JsonSettingData::PartStruct>& parts);

    FileFormatThread* formatWorker = nullptr;  // the running run's worker
    WaitAlertView* waitDialog = nullptr;       // shown while it runs
    FileFormatThread::Pauses formatPauses;

    // A copy of a card's CONFIG folder left in the application data's CONFIG
    // folder because it could not go back to the card (nor be moved aside):
    // the exit clean-up must keep it.
    static QString unrestoredBackup;
    static bool keepsBackup(const QString& folder);

    // The user's words for the outcome of a failed run.
    static QString describe(const FileFormatThread::Report& report);

signals:
    // A format ended with the card emptied and its settings back; emitted with 0.
    void onSendFileFormatFinished(int ret);
    // A format was refused or failed; the user has been told.
    void onSendFileFormatFailed(int code);

public slots:
    void onFinishThread(int errorcode);

private:
    // Message and notice of a run that failed or never started.
    void reportFailure(const FileFormatThread::Report& report);

    // A config.bin write in three parts, so that the file work can leave the
    // GUI thread: what to write, made from the shared card state; the
    // replace itself, which touches only the card; and the shared state
    // updated once the card holds it.
    struct PreparedWrite
    {
        QString path;
        QByteArray content;
        quint64 device = 0;
        std::uint8_t checksum = 0;
    };
    bool prepareWrite(PreparedWrite* write);
    bool finishWrite(const PreparedWrite& write, bool replaced, const QString& error);
    bool writeFailed(const QString& why);
};
