#pragma once

#include "ConfigAccess.h"
#include "TestVolumes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>

// What the card-format tests share: a card of a model mounted and read as
// the card browser reads it, a listing of a folder tree with its bytes, and
// a driver that answers the message boxes and questions that open.
namespace FormatTestSupport {

// Every entry below root ("name/", "name -> link", "name" with its bytes),
// links not followed.
QMap<QString, QByteArray> listing(const QString& root);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// A tmpfs card with a model's fixture config.bin, read and opened.
class OpenedCard
{
public:
    // Empty path (and why) when the card cannot be mounted.  A pullable
    // card keeps its files in store, where they can be read after a pull.
    QString open(const QString& model = QStringLiteral("KM47AV"), bool pullable = false);
    QString config() const { return card + QStringLiteral("/CONFIG/config.bin"); }
    QString storedConfig() const { return (store.isEmpty() ? card : store) + QStringLiteral("/CONFIG/config.bin"); }

    TestVolumes volumes;
    QString card;
    QString store;
    QString why;
};

// Holds every config.bin write once its bytes are in the fresh file, until
// the GUI thread's event loop has run `during`: what a write behind the
// wait dialog lets a test look at (or pull the card).  A write made on the
// GUI thread itself blocks the loop, so it is held in vain and goes on
// after ms with nothing run.
class HeldWrite : public QObject
{
    Q_OBJECT

public:
    explicit HeldWrite(std::function<void()> during, int ms = 10000);
    ~HeldWrite() override;

    int held() const;  // writes that ran `during`

private:
    void poll();

    std::function<void()> during;
    const int ms;
    mutable std::mutex lock;
    std::condition_variable done;
    bool writing = false;
    bool seen = false;
    int count = 0;
    bool inside = false;  // GUI thread only
    QTimer timer;
};

// Answers the modal message boxes: a question takes the next answer
// (Yes when none is left), any other box is accepted.  Records the texts.
class Answers : public QObject
{
    Q_OBJECT

public:
    explicit Answers(QList<bool> yes = {});

    QStringList texts;         // text of every box, in order
    QStringList informative;   // its informative text

private:
    void poll();

    QList<bool> yes;
    QTimer timer;
};

// The access's wait dialog is up: shown, modal, above every other window.
bool waitDialogShown(const ConfigAccess& access);

// Lets the event loop run until the format has ended (worker and wait
// dialog gone) or ms have passed; true when it ended.
bool waitForEnd(ConfigAccess& access, int ms = 20000);

}  // namespace FormatTestSupport
