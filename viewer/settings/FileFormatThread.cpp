/*
 * Empties a card on a worker thread while carrying its CONFIG folder through a checked copy on
 * another volume. run() drives the order: check the target, copy CONFIG away, wipe, copy it back,
 * delete the copy; when the way back fails, the copy is kept under a new name. Folders are opened
 * as handles and compared by device number, so a pulled card is not confused with the folder
 * beneath its mount point. The steps collect their outcome in one report guarded by a mutex, and
 * each way out of run() ends in finish(), which emits the signal.
 */
#include "FileFormatThread.h"

#include "DBG.h"
#include "Volumes.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

std::function<void()> FileFormatThread::beforeRestore;

namespace {

// Reads errno at the moment of the call, so nothing that may change errno should come between the
// failed call and this one.
QString errnoText(const QString& path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

}  // namespace

FileFormatThread::FileFormatThread(const FormatTarget& target, const Pauses& pauses)
    : target(target)
    , pauses(pauses)
{
    DBG::OutputDebug("FileFormatThread::FileFormatThread");
}

FileFormatThread::~FileFormatThread()
{
    DBG::OutputInfo("call exit fileformat thread");
    // Never destroyed while it works on the card: a run that is still going
    // stops at its next check and puts CONFIG back before it returns.
    if (isRunning()) {
        // The request shortens only pauses and the wipe, and wait() has no time limit, so the
        // deleting thread blocks until any copy under way has ended.
        requestInterruption();
        wait();
    }
}

// Returns a copy made under the lock. The mutex is not recursive, so this must not be called while
// the lock is held.
FileFormatThread::Report FileFormatThread::report() const
{
    QMutexLocker locker(&lock);
    return result;
}

// An empty detail leaves the stored one in place. The lock is released before the signal, so a
// directly connected slot can call report() without a deadlock.
void FileFormatThread::finish(int code, Problem problem, const QString& detail)
{
    {
        QMutexLocker locker(&lock);
        result.code = code;
        result.problem = problem;
        if (!detail.isEmpty())
            result.detail = detail;
    }
    if (!detail.isEmpty())
        DBG::OutputError("[FileFormatThread]: %s", utf8(detail).constData());
    emit threadFinished(code);
}

bool FileFormatThread::pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (isInterruptionRequested())
            return false;
        // Sleeps in slices of at most 50 ms so that a request is noticed soon: a pause of 120 ms
        // takes about 50, 50 and 20.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, ms - clock.elapsed())));
    }
    return !isInterruptionRequested();
}

// The medium is tested before the interruption, so a card that is gone is reported as gone even
// when both hold; run() then keeps the copy instead of trying to restore it. A device lookup
// without a value differs from target.device and counts as gone.
CardTree::Stop FileFormatThread::cardState() const
{
    if (Volumes::deviceOf(target.root) != target.device)
        return CardTree::Stop::MediumGone;
    if (isInterruptionRequested())
        return CardTree::Stop::Interrupted;
    return CardTree::Stop::None;
}

namespace {

// Empties and removes a folder that is not on the card (a left-over copy).
bool removeFolder(const QString& path, CardTree::Removal* removal)
{
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link is unlinked below and the folder it
    // points to stays untouched. A path that does not exist counts as removed.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(QFile::encodeName(path).constData()) == 0;
    const int fd = CardTree::openFolder(path);
    if (fd < 0)
        return false;
    // The opened folder's device is remembered, and the removal stops as soon as the path leads to
    // another one.
    const quint64 device = CardTree::deviceOf(fd);
    *removal = CardTree::removeContents(fd, [&path, device] {
        return Volumes::deviceOf(path) == device ? CardTree::Stop::None : CardTree::Stop::MediumGone;
    });
    CardTree::closeFolder(fd);
    if (removal->stoppedBy != CardTree::Stop::None || removal->failed > 0)
        return false;
    return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

struct CopyResult
{
    bool ok = false;
    QString detail;
};

// Copies source into a fresh target and checks the copy.  A device that is
// not 0 is the medium that side must lie on.
CopyResult copyChecked(const QString& source, quint64 sourceDevice, const QString& target, quint64 targetDevice)
{
    CopyResult out;
    // Never empty a folder that is not on the medium it must be on.
    const std::optional<quint64> there = Volumes::deviceOf(target);
    // A target without a device value passes here, which is the normal case for CONFIG after the
    // wipe; the check on the parent's handle below covers it.
    if (targetDevice != 0 && there && *there != targetDevice) {
        out.detail = QStringLiteral("%1: not on the expected medium").arg(target);
        return out;
    }
    CardTree::Removal leftover;
    if (!removeFolder(target, &leftover)) {
        out.detail = QStringLiteral("%1: an earlier copy cannot be removed").arg(target);
        return out;
    }
    int to = -1;
    if (targetDevice != 0) {
        // On the card the folder is made through its parent's handle, checked
        // to be on the card: a card pulled meanwhile leaves the empty folder
        // of the disk beneath at its path, and nothing may be made there.
        const QFileInfo made(target);
        const int parent = CardTree::openFolder(made.path());
        if (parent < 0 || CardTree::deviceOf(parent) != targetDevice) {
            CardTree::closeFolder(parent);
            out.detail = QStringLiteral("%1: not on the expected medium").arg(made.path());
            return out;
        }
        if (::mkdirat(parent, QFile::encodeName(made.fileName()).constData(), 0700) == 0)
            to = CardTree::openChild(parent, made.fileName(), targetDevice);
        // closeFolder may change errno, so the reason of the failed mkdirat or openChild is saved
        // across it for errnoText.
        const int saved = errno;
        CardTree::closeFolder(parent);
        if (to < 0) {
            errno = saved;
            DBG::OutputDebug("Failed to create destination directory!");
            out.detail = errnoText(target);
            return out;
        }
    } else {
        // mkdir fails on an existing entry, so the copy starts in a folder made just now and
        // cannot mix with older files.
        if (!QDir().mkpath(QFileInfo(target).path())
            || ::mkdir(QFile::encodeName(target).constData(), 0700) != 0) {
            DBG::OutputDebug("Failed to create destination directory!");
            out.detail = errnoText(target);
            return out;
        }
        to = CardTree::openFolder(target);
    }
    const int from = CardTree::openFolder(source);
    // Judged by the open handles, which stay on their medium even if the path later leads
    // elsewhere. The backup passes the card's device as source and 0 as target; the restore passes
    // them the other way round.
    const bool sourceOk = from >= 0 && (sourceDevice == 0 || CardTree::deviceOf(from) == sourceDevice);
    const bool targetOk = to >= 0 && (targetDevice == 0 || CardTree::deviceOf(to) == targetDevice);
    if (!sourceOk || !targetOk) {
        out.detail = from < 0 ? errnoText(source)
                              : QStringLiteral("%1: not on the expected medium").arg(sourceOk ? target : source);
        CardTree::closeFolder(from);
        CardTree::closeFolder(to);
        return out;
    }
    CardTree::Summary copied;
    CardTree::Summary checked;
    QString why;
    if (!CardTree::copyTree(from, to, &copied, &why)) {
        DBG::OutputDebug("Failed to File Copy!");
        out.detail = why;
    } else if (!CardTree::sameTree(from, to, &checked, &why)) {
        // Equal trees are not enough: the files, folders, links and bytes counted while copying
        // must match those counted while comparing, so 12 files copied but 11 compared is a
        // failure.
        out.detail = QStringLiteral("the copy differs: ") + why;
    } else if (checked.files != copied.files || checked.folders != copied.folders || checked.links != copied.links
               || checked.bytes != copied.bytes) {
        out.detail = QStringLiteral("the copy's count differs");
    } else {
        ::syncfs(to);
        DBG::OutputDebug("Copy Success!!!!! (%lld files, %lld folders, %lld bytes)", qlonglong(copied.files),
                         qlonglong(copied.folders), qlonglong(copied.bytes));
        // Set only here, after copy, comparison and counts agree; run() wipes the card on the
        // strength of this result.
        out.ok = true;
    }
    CardTree::closeFolder(from);
    CardTree::closeFolder(to);
    return out;
}

}  // namespace

bool FileFormatThread::copyRecursively(const QString& source, const QString& target)
{
    // The added slash keeps the match to the card itself: with root /media/CARD,
    // /media/CARD/CONFIG is tied to the card's device, while /media/CARD2/CONFIG gets 0, meaning
    // any medium.
    const quint64 device = !this->target.root.isEmpty() && source.startsWith(this->target.root + QLatin1Char('/'))
        ? this->target.device
        : 0;
    const CopyResult copy = copyChecked(source, device, target, 0);
    if (!copy.ok) {
        QMutexLocker locker(&lock);
        result.detail = copy.detail;
    }
    return copy.ok;
}

bool FileFormatThread::deleteFilesAndFolders(const QString& path)
{
    // An exact text comparison, so the card's root must be passed as it stands in target.root; any
    // other spelling takes the branch that also removes the folder itself.
    const bool card = path == target.root;
    if (!card) {
        CardTree::Removal removal;
        const bool ok = removeFolder(path, &removal);
        if (!ok) {
            QMutexLocker locker(&lock);
            // removeFolder can fail without counting an entry, for instance when the folder cannot
            // be opened, so the message names at least 1.
            result.detail = QStringLiteral("%1: %2 entries could not be deleted").arg(path).arg(qMax<qint64>(1, removal.failed));
        }
        return ok;
    }
    const int fd = CardTree::openFolder(path);
    // Returns false without setting a problem. run() relies on this to tell a wipe that never
    // began from one that was stopped.
    if (fd < 0 || CardTree::deviceOf(fd) != target.device) {
        qDebug() << "Directory does not exist.";
        CardTree::closeFolder(fd);
        return false;
    }
    const CardTree::Removal removal = CardTree::removeContents(fd, [this] { return cardState(); });
    CardTree::closeFolder(fd);
    // Locked only after the removal, so report() is not held up during a long wipe.
    QMutexLocker locker(&lock);
    result.removed = removal.removed;
    result.failed = removal.failed;
    result.failures = removal.failures;
    if (removal.stoppedBy == CardTree::Stop::MediumGone)
        result.problem = Problem::CardGone;
    else if (removal.stoppedBy == CardTree::Stop::Interrupted)
        result.problem = Problem::Interrupted;
    // Entries that could not be deleted do not make this false: with 3 of 200 left, it returns
    // true with failed at 3, and run() reports PartialWipe after the restore.
    return removal.stoppedBy == CardTree::Stop::None;
}

// Only a missing card stops it. An interruption request is ignored here, because the card is
// already empty and needs its CONFIG back.
bool FileFormatThread::restore(QString* detail)
{
    if (cardState() == CardTree::Stop::MediumGone) {
        *detail = QStringLiteral("%1: the card is gone").arg(target.root);
        return false;
    }
    if (beforeRestore)
        beforeRestore();
    const CopyResult copy = copyChecked(target.backup, 0, target.root + QStringLiteral("/CONFIG"), target.device);
    *detail = copy.detail;
    return copy.ok;
}

void FileFormatThread::keepBackup()
{
    const QString base = QFileInfo(target.backup).path() + QStringLiteral("/CONFIG-unrestored-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = base;
    // exists() follows links and is false for a dangling one, hence the separate link test. A
    // second copy within the same second gets "-2", the next "-3".
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = base + QLatin1Char('-') + QString::number(n);
    // The exit clean-up removes the CONFIG folder of the application data;
    // under another name the copy outlives it.
    const bool moved = ::rename(QFile::encodeName(target.backup).constData(), QFile::encodeName(kept).constData()) == 0;
    QMutexLocker locker(&lock);
    // When the rename fails, the copy is still at its old place; ConfigAccess::onFinishThread
    // recognises that path and blocks further formats.
    result.keptBackup = moved ? kept : target.backup;
}

// Before the wipe, every exit leaves the card unchanged. Once the wipe has begun, every exit has
// either put CONFIG back or called keepBackup; new exits must keep to this.
void FileFormatThread::run()
{
    DBG::OutputDebug("FileFormatThread::run");
    // The card may have been pulled or swapped since the GUI thread checked it.
    const FormatTarget::Fault fault = target.recheck();
    if (fault != FormatTarget::None) {
        {
            QMutexLocker locker(&lock);
            result.fault = fault;
        }
        finish(NotFormatted, Problem::Refused);
        return;
    }
    if (isInterruptionRequested()) {
        finish(NotFormatted, Problem::Interrupted);
        return;
    }

    const QString source = target.root + QStringLiteral("/CONFIG");
    if (!copyRecursively(source, target.backup)) {
        finish(BackupFailed, Problem::BackupFailed, report().detail);
        return;
    }
    // Nothing has been deleted from the card yet, so an interruption only has to discard the copy.
    if (!pause(pauses.afterBackup)) {
        deleteFilesAndFolders(target.backup);
        finish(NotFormatted, Problem::Interrupted);
        return;
    }
    if (target.recheck() != FormatTarget::None) {
        // Nothing on the card changed; the copy goes with the exit clean-up.
        finish(BackupFailed, Problem::CardMissing, QStringLiteral("%1: the card is gone").arg(target.root));
        return;
    }

    // False with no problem recorded means that the root could not be opened on the expected
    // device, so nothing was deleted. A wipe that was stopped has set a problem and goes on to the
    // branches below.
    if (!deleteFilesAndFolders(target.root) && report().problem == Problem::None) {
        finish(BackupFailed, Problem::CardMissing, QStringLiteral("%1: the card is gone").arg(target.root));
        return;
    }
    const Report wiped = report();
    if (wiped.problem == Problem::CardGone) {
        keepBackup();
        finish(CardGone, Problem::CardGone, QStringLiteral("%1: the card went during the wipe").arg(target.root));
        return;
    }
    // An interrupted wipe skips the pause but still goes through the restore; only the final code
    // differs.
    const bool interrupted = wiped.problem == Problem::Interrupted;
    if (!interrupted)
        pause(pauses.afterWipe);

    QString why;
    if (!restore(&why)) {
        keepBackup();
        // Asked again after the failure, to tell a card pulled during the restore (-3) from one
        // that is present but could not take the copy (-5).
        const bool gone = cardState() == CardTree::Stop::MediumGone;
        finish(gone ? CardGone : RestoreFailed, gone ? Problem::CardGone : Problem::RestoreFailed, why);
        return;
    }
    // The result is not needed: CONFIG is back, and an interruption now merely shortens the wait.
    pause(pauses.afterRestore);
    if (!deleteFilesAndFolders(target.backup)) {
        // Shares code -2 with a failed backup although the card is complete; the Problem value
        // tells the two apart.
        finish(BackupFailed, Problem::BackupNotRemoved, report().detail);
        return;
    }
    // Interruption goes before leftover entries, so a stopped wipe that also had 3 failures is
    // reported as Interrupted.
    if (interrupted)
        finish(NotFormatted, Problem::Interrupted);
    else if (wiped.failed > 0)
        finish(NotFormatted, Problem::PartialWipe,
               QStringLiteral("%1 entries could not be deleted: %2").arg(wiped.failed).arg(wiped.failures.join(QStringLiteral("; "))));
    else
        finish(Complete, Problem::None);
}
