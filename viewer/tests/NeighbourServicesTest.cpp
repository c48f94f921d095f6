// The services of the neighbouring subsystems that the main window relies
// on: the launcher link, the card watch, the kind buttons, the update
// client's check and version query, the logo page and the agreement dialog.

#include "AgreementView.h"
#include "AgreementViewForm.h"
#include "CheckSDThread.h"
#include "DBG.h"
#include "JsonToUi.h"
#include "KivTypeButton.h"
#include "MainWindow.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"
#include "WaitPlayLogo.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <unistd.h>

namespace {

using namespace WindowTestSupport;

// --- card watch -----------------------------------------------------------------

class CardWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewerTestEnv::clearLog();
        // The receiver as context makes a signal emitted from the watch's own thread arrive queued
        // in the test's thread. So gone needs no lock, and it changes only while the test
        // processes events.
        QObject::connect(&watch, &CheckSDThread::onSendSDNotExist, &receiver, [this] { ++gone; });
    }
    void TearDown() override
    {
        // The thread has to be over before the shared card path is cleared, and before the member
        // is destroyed: Qt aborts the program when a running QThread is destroyed. For a watch
        // that has already ended, wait() returns at once.
        watch.breakThread();
        watch.wait();
        SettingInfo::SettingValue::sdCardPath.clear();
    }

    // Processes events until the loop has marked itself active, and gives false after two seconds.
    // Tests that pull the card or break the loop call it first. A card removed earlier could be
    // missed altogether, and the loop would then end silently as it does without a path.
    bool waitActive()
    {
        return QTest::qWaitFor([this] { return bool(watch.watchActive); }, 2000);
    }

    QObject receiver;
    // Declared after the receiver, so it is constructed after it and destroyed before it.
    CheckSDThread watch{&receiver};
    int gone = 0;
};

TEST_F(CardWatchTest, PulledCardIsReportedOnceAndTheLoopEnds)
{
    EXPECT_EQ(watch.parent(), nullptr) << "the parent argument is not passed on";
    auto card = std::make_unique<QTemporaryDir>();
    SettingInfo::SettingValue::sdCardPath = card->path();
    watch.start();
    ASSERT_TRUE(waitActive());
    // Destroying the QTemporaryDir deletes the directory, which plays the pulled card. The path
    // stays in sdCardPath, so the watch sees a set path that no longer exists, not an empty one.
    card.reset();
    // Waiting with the event loop running, not with watch.wait(), lets the queued signal through.
    // The further 50 ms give a second, unwanted report the time to arrive, so that the count of
    // one means something.
    ASSERT_TRUE(QTest::qWaitFor([this] { return watch.isFinished(); }, 4000));
    QTest::qWait(50);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(watch.watchActive);
    EXPECT_FALSE(watch.keepWatching);
    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    EXPECT_TRUE(inOrder(log, {QStringLiteral("[CheckSDThread] sd exist"),
                              QStringLiteral("[CheckSDThread] emit onSendSDNotExist")}));
}

TEST_F(CardWatchTest, BreakEndsTheLoopWithoutASignal)
{
    QTemporaryDir card;
    SettingInfo::SettingValue::sdCardPath = card.path();
    watch.start();
    ASSERT_TRUE(waitActive());
    // The card is still there, so the loop must outlive this pause; otherwise the break below
    // would end nothing.
    QTest::qWait(1200);
    EXPECT_TRUE(watch.isRunning());
    watch.breakThread();
    // A blocking wait processes no events, so a signal sent while the loop was ending would still
    // be queued here. The short qWait after it delivers such a signal before gone is compared with
    // zero.
    ASSERT_TRUE(watch.wait(3000));
    QTest::qWait(50);
    EXPECT_EQ(gone, 0);
    EXPECT_FALSE(watch.watchActive);
    EXPECT_GE(countLines(parseLog(ViewerTestEnv::logLines()), QStringLiteral("[CheckSDThread] breakThread")), 1);
}

// Without a card there is nothing to watch: the loop ends at once, silently.
TEST_F(CardWatchTest, NoCardPathWatchesNothing)
{
    SettingInfo::SettingValue::sdCardPath.clear();
    watch.start();
    ASSERT_TRUE(watch.wait(3000));
    QTest::qWait(50);
    EXPECT_EQ(gone, 0);
    EXPECT_FALSE(watch.watchActive);
}

// The inner braces end the watch's life before the log is read. The thread is never started, so
// the line comes from the destructor and not from the loop.
TEST(CardWatchLogTest, DestructorLogsQuit)
{
    ViewerTestEnv::clearLog();
    { CheckSDThread watch; }
    const QList<LogLine> log = parseLog(ViewerTestEnv::logLines());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().tag, QStringLiteral("d"));
    EXPECT_EQ(log.last().message, QStringLiteral("[CheckSDThread] quit"));
}

// --- kind buttons --------------------------------------------------------------

TEST(KivTypeButtonTest, ClicksToggleAndReportTheSignedValue)
{
    struct Case
    {
        const char* name;
        int value;
        int startChecked;  // -1: untouched, else setButtonChecked
        // Holds the expected values in order, and its length is also the number of clicks made.
        std::vector<int> sent;
    };
    // A click flips the state and sends the value, positive when now selected and negative when
    // not. With value 4 an untouched button sends 4, then -4; one that was checked beforehand
    // sends -4 first, then 4.
    const Case cases[] = {
        {"two clicks", 4, -1, {4, -4}},
        {"checked first", 4, 1, {-4, 4}},
        {"all kinds", 15, 0, {15, -15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivTypeButton button(nullptr, c.value);
        // In Qt only a checkable button can be checked, so without this isChecked() would stay
        // false in the "checked first" case.
        button.setCheckable(true);
        EXPECT_FALSE(button.toggleState);
        if (c.startChecked >= 0) {
            button.setButtonChecked(c.startChecked == 1);
            EXPECT_EQ(button.isChecked(), c.startChecked == 1);
            EXPECT_EQ(button.toggleState, c.startChecked == 1);
        }
        // The spy starts after setButtonChecked, so it counts the clicks' signals only.
        QSignalSpy spy(&button, &KivTypeButton::onSendCheckedType);
        for (size_t i = 0; i < c.sent.size(); ++i)
            button.click();
        ASSERT_EQ(spy.count(), int(c.sent.size()));
        for (size_t i = 0; i < c.sent.size(); ++i)
            EXPECT_EQ(spy.at(int(i)).at(0).toInt(), c.sent[i]);
    }
}

TEST(KivTypeButtonTest, StyleShowsSelectedOrNot)
{
    KivTypeButton button(nullptr, 1);
    button.onChangeStyle(true);
    // The style is compared as exact text, spaces included, and the two styles space their colons
    // differently. Tidying either string in the button breaks this test.
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton{border : 1px solid #4cdeb2;border-radius : 3px;"
                                                  "background-color : #303030;color : #4cdeb2;}"));
    // The button was styled as selected just before, so the other style can only come from this
    // call: setButtonChecked restyles as well as setting the state.
    button.setButtonChecked(false);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton{border : 1px solid #707070;border-radius: 3px;"
                                                  "background-color:#303030;color:#a0a0a0;}"));
    EXPECT_FALSE(button.isChecked());
}

// --- update client ----------------------------------------------------------------

// A one-shot HTTP server on the loopback: records request lines, answers
// every request with the same status and body.
class HttpStub : public QObject
{
public:
    HttpStub(QByteArray status, QByteArray body)
        : status(std::move(status))
        , body(std::move(body))
    {
        // No port is given, so the system picks a free one and address() reads it back. Several
        // stubs can therefore live side by side.
        server.listen(QHostAddress::LocalHost);
        // The stub has no thread of its own. It accepts and answers only while the test's event
        // loop runs, for example inside QSignalSpy::wait.
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                // A request may arrive in several pieces, so the bytes are gathered for each
                // connection until the blank line that ends the headers. Until then nothing is
                // recorded or answered.
                buffer[peer] += peer->readAll();
                const int end = buffer[peer].indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                requests << buffer[peer].left(buffer[peer].indexOf("\r\n"));
                // The members need this-> because the constructor's parameters of the same names
                // hide them here. Content-Length is taken from the body, so an empty body is
                // announced as 0 and the client does not wait for more.
                peer->write("HTTP/1.1 " + this->status + "\r\nContent-Type: application/json\r\nContent-Length: "
                            + QByteArray::number(this->body.size()) + "\r\nConnection: close\r\n\r\n" + this->body);
                // Closes only after the written bytes have gone out, so the answer is not cut off.
                peer->disconnectFromHost();
            });
        });
    }

    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(server.serverPort());
    }

    QList<QByteArray> requests;

private:
    QByteArray status;
    QByteArray body;
    QTcpServer server;
    QMap<QTcpSocket*, QByteArray> buffer;
};

class UpdateClientTest : public ::testing::Test
{
protected:
    // The settings store is shared by the whole process, so it is reset on both sides of a test
    // and no host or service key carries over.
    void SetUp() override { resetStore(); }
    void TearDown() override { resetStore(); }
};

TEST_F(UpdateClientTest, VersionAnswerFillsTheNewestVersion)
{
    struct Case
    {
        const char* name;
        QByteArray status;
        QByteArray body;
        int result;
        const char* newest;
    };
    // Every 200 answer gives result 0, even when its body is unusable; such a body shows only in
    // an empty newestVersion. Both error statuses give 3. A number in "ver" is not converted: 109
    // leaves the version empty.
    const Case cases[] = {
        {"answer", "200 OK", R"({"ver": "1.0.9", "file": "viewer_1.0.9.zip"})", 0, "1.0.9"},
        {"no ver", "200 OK", R"({"file": "x.zip"})", 0, ""},
        {"ver not a text", "200 OK", R"({"ver": 109})", 0, ""},
        {"not an object", "200 OK", R"(["1.0.9"])", 0, ""},
        {"not json", "200 OK", "<html>busy</html>", 0, ""},
        {"server error", "500 Internal Server Error", "{}", 3, ""},
        {"not found", "404 Not Found", "", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpStub server(c.status, c.body);
        // The address is stored before the client is made, so it is in place whether the client
        // reads it on construction or on the check.
        SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kVersionServiceKey),
                                              server.address());
        updateNetwork client;
        QSignalSpy results(&client, &updateNetwork::onSendConnectResult);
        client.checkVersion();
        // This wait runs the loop that serves both the client and the stub.
        ASSERT_TRUE(results.wait(5000));
        EXPECT_EQ(results.count(), 1);
        EXPECT_EQ(results.at(0).at(0).toInt(), c.result);
        EXPECT_EQ(client.newestVersion, QString::fromLatin1(c.newest));
        // QString compares a null string equal to an empty one, so the comparison above cannot
        // tell them apart. This line demands an empty string that is not null.
        EXPECT_FALSE(client.newestVersion.isNull());
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests.first(), QByteArray("GET /api/firmware?model=NEVKO.Viewer.mac HTTP/1.1"));
    }
}

// Port 443 of a loopback address of this process's own, so that parallel
// test processes do not meet.  Needs the right to listen below 1024.
QString ownLoopback(int n)
{
    const int pid = int(::getpid());
    // The second octet separates the addresses within one process, and the other two come from the
    // process id. Process id 4660 (0x1234) with n = 0 gives second octet 1, third 18 and last 53.
    // The last octet stays between 1 and 128, so it is never 0 or 255.
    return QStringLiteral("127.%1.%2.%3").arg(1 + n).arg((pid >> 8) & 0xff).arg(1 + (pid & 0x7f));
}

TEST_F(UpdateClientTest, ConnectivityCheckTriesTheSecondHostWhenTheFirstFails)
{
    QTcpServer listener;
    const QString reachable = ownLoopback(0);
    if (!listener.listen(QHostAddress(reachable), updateNetwork::kCheckPort))
        GTEST_SKIP() << "cannot listen on port 443 here: " << listener.errorString().toStdString();
    const QString refusing = ownLoopback(1);  // nothing listens there
    struct Case
    {
        const char* name;
        QString first;
        QString second;
        bool reachable;
        int connections;
    };
    // In each case at most one host can accept, so the count is 1 or 0. The names under .invalid
    // are reserved never to resolve, so that case fails at the lookup and not at the connection.
    const Case cases[] = {
        {"first answers", reachable, refusing, true, 1},
        {"first refuses", refusing, reachable, true, 1},
        {"both refuse", refusing, refusing, false, 0},
        {"neither resolves", QStringLiteral("nowhere.invalid"), QStringLiteral("nothing.invalid"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kCheckHost1Key), c.first);
        SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kCheckHost2Key), c.second);
        updateNetwork client;
        // The listener needs no event loop here: the system completes the connection from the
        // listen queue, and the test accepts it only afterwards.
        EXPECT_EQ(client.connectCheck(), c.reachable);
        // Holds after success and failure alike: the check leaves no open connection behind.
        EXPECT_EQ(client.checkSocket.state(), QAbstractSocket::UnconnectedState);
        int accepted = 0;
        // Empties the queue, waiting up to 100 ms for a late arrival. A connection left in it
        // would be counted in the next case.
        while (listener.hasPendingConnections() || listener.waitForNewConnection(100)) {
            delete listener.nextPendingConnection();
            ++accepted;
        }
        EXPECT_EQ(accepted, c.connections);
    }
}

TEST_F(UpdateClientTest, StartUpCheckRunsOnlyWithAutomaticDownload)
{
    QTcpServer listener;
    const QString reachable = ownLoopback(2);
    if (!listener.listen(QHostAddress(reachable), updateNetwork::kCheckPort))
        GTEST_SKIP() << "cannot listen on port 443 here: " << listener.errorString().toStdString();
    ExitHook hook;
    struct Case
    {
        const char* agreement;
        QString host;
        bool asked;  // the version query went out
        bool checked;  // the connectivity check reached the host
    };
    // The agreements "1" and "5" lack automatic download, so neither the check nor the query runs
    // although the host could be reached. "3" has it and does both. "7" has it too, but its host
    // is an address where nothing listens, so the failed check keeps the version query from going
    // out.
    const Case cases[] = {
        {"1", reachable, false, false},
        {"5", reachable, false, false},
        {"3", reachable, true, true},
        {"7", ownLoopback(3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agreement);
        resetShared();
        HttpStub service("200 OK", R"({"ver": "1.0.9"})");
        // Both check hosts get the same address, so falling back to the second cannot change the
        // outcome of a case. The store is filled before the window is built.
        resetStore({{"agreement", QString::fromLatin1(c.agreement)},
                    {updateNetwork::kCheckHost1Key, c.host},
                    {updateNetwork::kCheckHost2Key, c.host},
                    {updateNetwork::kVersionServiceKey, service.address()}});
        auto window = std::make_unique<MainWindow>();
        QSignalSpy results(window->updateClient, &updateNetwork::onSendConnectResult);
        // The newer version is offered in a question box, answered No here.
        ModalDriver driver(ModalDriver::Agreement::Agree);
        window->CheckClientVersion();
        // For the cases that must stay silent, this waits 300 ms and expects the wait to run out.
        // That is why a false result passes there.
        EXPECT_EQ(results.wait(c.asked ? 5000 : 300), c.asked);
        EXPECT_EQ(service.requests.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(window->updateClient->newestVersion, QStringLiteral("1.0.9"));
            EXPECT_EQ(driver.messages,
                      QStringList{QStringLiteral("There is a newer version.\nWould you like to download it?")});
            EXPECT_TRUE(window->eventsAllowed) << "No leaves the input blocked";
        }
        int accepted = 0;
        while (listener.hasPendingConnections() || listener.waitForNewConnection(50)) {
            delete listener.nextPendingConnection();
            ++accepted;
        }
        // Only whether the host was reached counts, not how often.
        EXPECT_EQ(accepted > 0, c.checked);
    }
    // The fixture resets just the store, so the shared state is put back here, after the last
    // window has been destroyed at the end of its round.
    resetShared();
}

// --- logo page ----------------------------------------------------------------------

TEST(WaitPlayLogoTest, LogoFillsThePageFromItsDescription)
{
    WaitPlayLogo page;
    // A second reader of the same description supplies the expected styles, so editing the
    // description does not break the style checks.
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("WaitPlayLogo")));
    const UiItemStruct panel = reader.parseData(QStringLiteral("centralWidget"));
    const UiItemStruct logo = reader.parseData(QStringLiteral("logo"));
    // The object name really carries a leading "l", unlike the key "centralWidget" in the
    // description.
    EXPECT_EQ(page.centralWidget->objectName(), QStringLiteral("lcentralWidget"));
    EXPECT_EQ(page.centralWidget->styleSheet(), StyleTemplate::borderedPanel(panel, reader.imagePath, true));
    EXPECT_EQ(page.logo->objectName(), QStringLiteral("logo"));
    EXPECT_EQ(page.logo->styleSheet(), StyleTemplate::imageElement(logo, reader.imagePath));
    ASSERT_NE(page.layout, nullptr);
    EXPECT_EQ(page.layout->indexOf(page.logo), 0);
    EXPECT_EQ(page.layout->stretch(0), 132);
    EXPECT_FALSE(page.hasMouseTracking());
    EXPECT_FALSE(page.testAttribute(Qt::WA_Hover));
    page.show();
    page.resize(640, 480);
    // The new size reaches the panel through the layout, which acts on the events processed here.
    // Equal sizes then show that the panel fills the page without margins.
    QApplication::processEvents();
    EXPECT_EQ(page.centralWidget->size(), QSize(640, 480));
}

TEST(WaitPlayLogoTest, GatesOfThePanelAndTheLogo)
{
    struct Case
    {
        const char* name;
        const char* json;
        bool panel;
        bool logo;
    };
    // A missing entry counts as off, while an entry with "show" but no "enable" counts as on. In
    // "panel disabled" the logo asks to be shown, yet it stays off because the panel's gate comes
    // first.
    const Case cases[] = {
        {"no description", "{}", false, false},
        {"panel disabled", R"({"centralWidget": {"show": true, "enable": false}, "logo": {"show": true}})", false,
         false},
        {"logo not shown", R"({"centralWidget": {"show": true}, "logo": {"show": false}})", true, false},
        {"both", R"({"centralWidget": {"show": true}, "logo": {"show": true}})", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the page is built and declared before it, so the replaced description
        // outlives the page.
        TestResources resources;
        resources.writeJson(QStringLiteral("WaitPlayLogo"), QByteArray(c.json));
        WaitPlayLogo page;
        EXPECT_EQ(page.centralWidget->isEnabled(), c.panel);
        EXPECT_EQ(page.logo->isEnabled(), c.logo);
        // A widget also reads as disabled when its parent is, so isEnabled() alone could hide a
        // logo that was set up. The missing object name shows that its setup was skipped.
        EXPECT_EQ(page.logo->objectName() == QLatin1String("logo"), c.logo);
        // The layout is made only with an enabled panel, so code that uses it must allow for null.
        EXPECT_EQ(page.layout != nullptr, c.panel);
    }
}

// --- agreement dialog ------------------------------------------------------------------

class AgreementViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        resetStore();
    }
    void TearDown() override { resetShared(); }
};

TEST_F(AgreementViewTest, AgreeStoresTheChosenOptions)
{
    struct Case
    {
        bool download;
        bool send;
        const char* stored;
    };
    // The stored number is 1 for agreeing, plus 2 for download and plus 4 for sending: download
    // alone gives 1 + 2 = 3, both give 7.
    const Case cases[] = {{true, true, "7"}, {true, false, "3"}, {false, true, "5"}, {false, false, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        resetShared();
        AgreementView dialog;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("AgreementView"));
        // A fresh dialog starts with both options ticked, so the cases with false really have to
        // clear a box.
        EXPECT_TRUE(dialog.form().cAlwaysDownload->isChecked());
        EXPECT_TRUE(dialog.form().cAutomaticSend->isChecked());
        EXPECT_EQ(dialog.form().cAlwaysDownload->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(dialog.form().teAgreementContext->isReadOnly());
        EXPECT_FALSE(dialog.form().teAgreementContext->toPlainText().isEmpty());
        dialog.form().cAlwaysDownload->setChecked(c.download);
        dialog.form().cAutomaticSend->setChecked(c.send);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.form().bAgree->click();
        // The click runs its handler directly, so the dialog has finished by now without any event
        // processing. The result 1 is QDialog::Accepted.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
        EXPECT_TRUE(dialog.isHidden());
        EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(),
                  QString::fromLatin1(c.stored));
        // The choice must reach the running program's values as well as the store, since the two
        // are kept separately.
        EXPECT_EQ(SettingInfo::SettingValue::alwaysDownload, c.download);
        EXPECT_EQ(SettingInfo::SettingValue::automaticSend, c.send);
    }
}

TEST_F(AgreementViewTest, RefuseStoresZeroAndExplains)
{
    ViewerTestEnv::clearLog();
    AgreementView dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Has to exist before the click: refusing opens a message box, and the click does not return
    // until something has answered it.
    ModalDriver driver(ModalDriver::Agreement::Refuse);
    dialog.show();
    dialog.form().bCancel->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(), QStringLiteral("0"));
    EXPECT_EQ(driver.messages,
              QStringList{QStringLiteral("If you do not agree to the collection and use of personal information, "
                                         "you cannot use this program.")});
    // The dialog is gone from the screen before the explanation appears, so the two never show
    // together.
    EXPECT_TRUE(driver.dialogHiddenAtMessage);
    // Both boxes were still ticked when the dialog was refused, so this shows that refusing
    // ignores them.
    EXPECT_FALSE(SettingInfo::SettingValue::alwaysDownload);
    EXPECT_TRUE(inOrder(parseLog(ViewerTestEnv::logLines()),
                        {QStringLiteral("AgreementView::onDisagree"), QStringLiteral("Reset agree!")}));
}

}  // namespace
