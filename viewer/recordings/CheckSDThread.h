#pragma once

#include <QDir>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// Watches that the opened card stays inserted: once a second it asks the
// file system whether the card's root folder still exists and still holds
// the medium that was mounted there when the watch began (a folder left
// behind by an unmount, or another medium mounted at the same path, is not
// the card), and signals once when it has gone.  Without a card path there
// is nothing to watch and the loop ends at once.  Both flags are read and
// cleared from the GUI thread while the loop runs, hence atomic.
class CheckSDThread : public QThread
{
    Q_OBJECT

public:
    // The parent is not passed on: the owner deletes the watcher itself,
    // after the loop has ended.
    explicit CheckSDThread(QObject* parent = nullptr);
    ~CheckSDThread() override;

    std::atomic<bool> watchActive{false};   // the loop runs
    std::atomic<bool> keepWatching{false};  // the loop goes on after its next pause

signals:
    // The card's root folder no longer exists; emitted on the watch thread.
    void onSendSDNotExist();

public slots:
    // The loop ends now, or after the check under way.
    void breakThread();

protected:
    void run() override;

private:
    // Whether the card is still there: the folder exists on the same medium.
    bool cardPresent(quint64 device) const;

    std::unique_ptr<QDir> cardDir;  // the card's root while a loop runs
    std::mutex pauseLock;
    std::condition_variable pause;  // the one-second pause, cut short by breakThread
};
