#pragma once

#include "CardTree.h"
#include "FormatTarget.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>

// The card format: the card is emptied, not formatted.  Its CONFIG folder
// (sub-folders included) is copied to the application-data folder and the
// copy checked, everything on the card is deleted, and the copy goes back
// and is checked again.  One run per object; the result code reaches the
// GUI thread through threadFinished, the details through report() once the
// thread has been joined.
//
// The target is fixed when the object is made (see FormatTarget) and checked
// again before anything is copied and before the wipe.  An interruption
// request ends the pauses and the wipe early; a card already emptied still
// gets its CONFIG folder back.
class FileFormatThread : public QThread
{
    Q_OBJECT

public:
    // Result codes of a run.
    enum Code : int {
        Complete = 0,        // card emptied, CONFIG back and checked, copy removed
        BackupFailed = -2,   // no complete copy, the card was gone before the wipe, or the copy stayed
        CardGone = -3,       // the card vanished during the wipe or before its CONFIG was back
        RestoreFailed = -5,  // CONFIG could not be put back
        NotFormatted = -6,   // refused, interrupted, or some entries could not be deleted
    };

    enum class Problem {
        None,
        Refused,           // the target check failed: nothing touched
        PlaybackRunning,   // a recording still plays: nothing touched
        BackupPending,     // an earlier copy did not go back to its card: nothing touched
        BackupFailed,      // the copy could not be made or checked: card untouched
        CardMissing,       // the card went before the wipe: card untouched
        Interrupted,
        CardGone,          // the card went during the wipe or before the restore
        RestoreFailed,
        PartialWipe,       // CONFIG is back, but entries were left on the card
        BackupNotRemoved,  // the card is complete; the copy could not be removed
    };

    struct Report
    {
        int code = Complete;
        Problem problem = Problem::None;
        FormatTarget::Fault fault = FormatTarget::None;
        qint64 removed = 0;
        qint64 failed = 0;
        QStringList failures;  // the first entries left behind, with the reason
        QString keptBackup;    // where the copy of CONFIG stayed, when it did not go back
        QString detail;        // what went wrong, for the log and the message
    };

    // The run's pauses, in milliseconds (tests shorten them).
    struct Pauses
    {
        int afterBackup = 1000;
        int afterWipe = 10000;
        int afterRestore = 1000;
    };

    FileFormatThread(const FormatTarget& target, const Pauses& pauses);
    // Interrupts and joins a run that is still going.
    ~FileFormatThread() override;

    // The outcome; complete once the thread has finished.
    Report report() const;

    // Runs on the worker once the card was found present, just before its
    // CONFIG folder is made again (tests pull a card there); none by default.
    static std::function<void()> beforeRestore;

    // Copies the folder tree source into target (made when missing, emptied
    // when it exists) and checks the copy entry by entry, byte by byte.
    bool copyRecursively(const QString& source, const QString& target);
    // Deletes everything under path, then path itself unless it is the card's root.
    bool deleteFilesAndFolders(const QString& path);

signals:
    void threadFinished(int code);

protected:
    void run() override;

private:
    void finish(int code, Problem problem, const QString& detail = QString());
    // Sleeps, waking early when interrupted; false when interrupted.
    bool pause(int ms);
    bool restore(QString* detail);
    // Moves the copy of CONFIG out of the clean-up's way and records where.
    void keepBackup();
    CardTree::Stop cardState() const;

    const FormatTarget target;
    const Pauses pauses;
    mutable QMutex lock;  // guards result
    Report result;
};
