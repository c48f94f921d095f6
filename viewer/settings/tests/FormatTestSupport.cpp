/*
 * Gives card-format tests a mounted card, a snapshot of a folder tree and two timer-driven
 * helpers. The helpers rely on a running event loop: one answers message boxes from inside their
 * modal loop, the other runs a callback while a config write is held. That write waits on its own
 * thread in a step hook, and the two sides meet through a mutex, two flags and a condition
 * variable.
 */
#include "FormatTestSupport.h"

#include "SafeFileReplace.h"
#include "SettingInfo.h"
#include "WaitAlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

namespace FormatTestSupport {

QMap<QString, QByteArray> listing(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Cuts root and one slash, so root must not end in a slash: with root "/t/CARD",
        // "/t/CARD/CONFIG/a" becomes "CONFIG/a".
        const QString name = path.mid(root.size() + 1);
        // Links are tested first because isDir() and isFile() follow them and would list the
        // target instead.
        if (info.isSymLink())
            out.insert(name + QStringLiteral(" -> ") + info.symLinkTarget(), QByteArray());
        else if (info.isDir())
            out.insert(name + QLatin1Char('/'), QByteArray());
        else if (info.isFile())
            out.insert(name, readFile(path));
        else
            out.insert(name + QStringLiteral(" (special)"), QByteArray());
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return TestVolumes::writeFile(path, bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString OpenedCard::open(const QString& model, bool pullable)
{
    card = pullable ? volumes.mountPullable(QStringLiteral("CARD"), 8 * 1024 * 1024, &store, &why)
                    : volumes.mountTmpfs(QStringLiteral("CARD"), 8 * 1024 * 1024, &why);
    if (card.isEmpty())
        return card;
    if (!TestVolumes::writeFile(config(), TestVolumes::fixture(model))) {
        why = QStringLiteral("no fixture for ") + model;
        // An empty card is the failure signal, so it is cleared even though the mount succeeded;
        // why holds the reason.
        return card = QString();
    }
    ConfigAccess access;
    if (access.readConfig(QDir(card)) != ConfigAccess::ReadOk) {
        why = QStringLiteral("the fixture does not read");
        return card = QString();
    }
    SettingInfo::SettingValue::sdCardPath = card;
    return card;
}

Answers::Answers(QList<bool> yes)
    : yes(std::move(yes))
{
    connect(&timer, &QTimer::timeout, this, &Answers::poll);
    timer.start(20);
}

void Answers::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts << box->text();
    informative << box->informativeText();
    if (box->button(QMessageBox::Yes)) {
        // Answers are used up in order: with {false}, the first question gets No and later ones
        // Yes.
        const bool answer = yes.isEmpty() || yes.takeFirst();
        box->button(answer ? QMessageBox::Yes : QMessageBox::No)->click();
        return;
    }
    box->accept();
}

HeldWrite::HeldWrite(std::function<void()> during, int ms)
    : during(std::move(during))
    , ms(ms)
{
    // The hook captures this, so it has to be removed before the object goes.
    SafeFileReplace::setStepHook([this](SafeFileReplace::Step step) {
        if (step != SafeFileReplace::Step::Written)
            return;
        std::unique_lock<std::mutex> hold(lock);
        writing = true;
        seen = false;
        // Waiting releases the lock, which lets poll() take it and set seen; the predicate ignores
        // spurious wakeups.
        done.wait_for(hold, std::chrono::milliseconds(this->ms), [this] { return seen; });
        writing = false;
    });
    connect(&timer, &QTimer::timeout, this, &HeldWrite::poll);
    timer.start(10);
}

HeldWrite::~HeldWrite()
{
    SafeFileReplace::setStepHook(nullptr);
}

int HeldWrite::held() const
{
    std::lock_guard<std::mutex> hold(lock);
    return count;
}

void HeldWrite::poll()
{
    // `during` may run the event loop itself.
    if (inside)
        return;
    {
        // The lock is dropped before the callback runs, since held() takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> hold(lock);
        if (!writing || seen)
            return;
    }
    inside = true;
    if (during)
        during();
    inside = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        seen = true;
        ++count;
    }
    done.notify_all();
}

bool waitDialogShown(const ConfigAccess& access)
{
    const QWidget* wait = access.waitDialog;
    return wait && wait->isVisible() && wait->isModal() && QApplication::activeModalWidget() == wait;
}

bool waitForEnd(ConfigAccess& access, int ms)
{
    // Counts nominal 20 ms steps, not real time: ms = 50 checks at 0, 20 and 40, then once more
    // after the loop.
    for (int waited = 0; waited < ms; waited += 20) {
        if (!access.formatWorker && !access.waitDialog)
            return true;
        QTest::qWait(20);
    }
    return !access.formatWorker && !access.waitDialog;
}

}  // namespace FormatTestSupport
