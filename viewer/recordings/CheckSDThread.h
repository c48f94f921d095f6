#pragma once

#include <QDir>
#include <QThread>

#include <atomic>
#include <memory>

// Watches that the opened card stays inserted: once a second it asks the
// file system whether the card's root folder still exists, and signals once
// when it has gone.  Both flags are read and cleared from the GUI thread
// while the loop runs, hence atomic.
class CheckSDThread : public QThread
{
    Q_OBJECT

public:
    // The parent is not passed on: the owner deletes the watcher itself,
    // after the loop has ended.
    explicit CheckSDThread(QObject* parent = nullptr);
    ~CheckSDThread() override;

    std::atomic<bool> watchActive{false};   // the loop runs
    std::atomic<bool> keepWatching{false};  // the loop goes on after its next sleep

signals:
    // The card's root folder no longer exists; emitted on the watch thread.
    void onSendSDNotExist();

public slots:
    // The loop ends after its current one-second pause.
    void breakThread();

protected:
    void run() override;

private:
    std::unique_ptr<QDir> cardDir;  // the card's root while a loop runs
};
