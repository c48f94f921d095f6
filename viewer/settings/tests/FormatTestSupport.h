#pragma once

#include "ConfigAccess.h"
#include "TestVolumes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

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
    // Empty path (and why) when the card cannot be mounted.
    QString open(const QString& model = QStringLiteral("KM47AV"));
    QString config() const { return card + QStringLiteral("/CONFIG/config.bin"); }

    TestVolumes volumes;
    QString card;
    QString why;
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

// Lets the event loop run until the format has ended (worker and wait
// dialog gone) or ms have passed; true when it ended.
bool waitForEnd(ConfigAccess& access, int ms = 20000);

}  // namespace FormatTestSupport
