// The About dialog built from its shipped description: pages behind the
// tabs, the program information, captions on show, the update check sent to
// a real HTTP peer on loopback, and its release when an update message
// closes it.

#include "AboutView.h"
#include "AboutViewForm.h"
#include "KivShortcutTable.h"
#include "MainWindow.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WindowTestSupport;

class AboutViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        resetStore();
    }
    void TearDown() override
    {
        QApplication::removeTranslator(SettingInfo::translator);
        SettingInfo::translator->load(QString());
        QApplication::installTranslator(SettingInfo::translator);
        resetShared();
    }

    updateNetwork client;
};

struct Pages
{
    bool logo, info, copyright, shortcut;
};

Pages visiblePages(const AboutViewForm& f)
{
    return {f.logo->isVisibleTo(f.centralWidget), f.teProgramInfo->isVisibleTo(f.centralWidget),
            f.teCopyright->isVisibleTo(f.centralWidget), f.teShortcut->isVisibleTo(f.centralWidget)};
}

TEST_F(AboutViewTest, OpensOnTheProgramInformationPage)
{
    AboutView dialog(&client, nullptr);
    const AboutViewForm& f = dialog.form();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutView"));
    EXPECT_EQ(dialog.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_EQ(f.logo->objectName(), QStringLiteral("logo"));
    EXPECT_TRUE(f.bProgramInfo->isCheckable());
    EXPECT_TRUE(f.bProgramInfo->isChecked());
    const Pages p = visiblePages(f);
    EXPECT_TRUE(p.logo);
    EXPECT_TRUE(p.info);
    EXPECT_FALSE(p.copyright);
    EXPECT_FALSE(p.shortcut);
    EXPECT_TRUE(f.teProgramInfo->isReadOnly());
    EXPECT_TRUE(f.teCopyright->toPlainText().isEmpty());
    EXPECT_TRUE(f.teShortcut->toPlainText().isEmpty());

    const QStringList lines = f.teProgramInfo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("NEVKO DASHCAM"));
    EXPECT_EQ(lines[1], QStringLiteral("Version : 1.0.8"));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Official website : ")));

    // The pages' pictures, named by resource path in the description.
    EXPECT_TRUE(f.teCopyright->styleSheet().contains(QStringLiteral(":/about/about_copyright.svg")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/about/about_copyright.svg")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/about/about_shortcut.svg")));
}

TEST_F(AboutViewTest, EachTabShowsItsOwnPage)
{
    AboutView dialog(&client, nullptr);
    const AboutViewForm& f = dialog.form();
    dialog.show();
    struct Case
    {
        QPushButton* tab;
        Pages want;
    } cases[] = {
        {f.bCopyrightInfo, {false, false, true, false}},
        {f.bShortCutInfo, {false, false, false, true}},
        {f.bProgramInfo, {true, true, false, false}},
        {f.bProgramInfo, {true, true, false, false}},  // the checked tab again
        {f.bShortCutInfo, {false, false, false, true}},
        {f.bShortCutInfo, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab->objectName().toStdString());
        QTest::mouseClick(c.tab, Qt::LeftButton);
        EXPECT_TRUE(c.tab->isChecked());
        const int checked = int(f.bProgramInfo->isChecked()) + int(f.bCopyrightInfo->isChecked())
            + int(f.bShortCutInfo->isChecked());
        EXPECT_EQ(checked, 1);
        const Pages p = visiblePages(f);
        EXPECT_EQ(p.logo, c.want.logo);
        EXPECT_EQ(p.info, c.want.info);
        EXPECT_EQ(p.copyright, c.want.copyright);
        EXPECT_EQ(p.shortcut, c.want.shortcut);
    }
}

TEST_F(AboutViewTest, CaptionsFollowTheTranslationAtEveryShow)
{
    AboutView dialog(&client, nullptr);
    const AboutViewForm& f = dialog.form();
    dialog.show();
    EXPECT_EQ(f.bCheckUpdate->text(), QStringLiteral("Check for Updates"));
    dialog.hide();

    QApplication::removeTranslator(SettingInfo::translator);
    ASSERT_TRUE(SettingInfo::translator->load(SettingInfo::resourcePath()
                                              + QStringLiteral("/translation/trans_ko.qm")));
    QApplication::installTranslator(SettingInfo::translator);
    // Not before the next show.
    EXPECT_EQ(f.bCheckUpdate->text(), QStringLiteral("Check for Updates"));
    dialog.show();
    EXPECT_EQ(f.bProgramInfo->text(), QString::fromUtf8("프로그램 정보"));
    EXPECT_EQ(f.bCheckUpdate->text(), QString::fromUtf8("업데이트 확인"));
    // The program information is not translated.
    EXPECT_TRUE(f.teProgramInfo->toPlainText().startsWith(QStringLiteral("NEVKO DASHCAM\nVersion : ")));
}

// Descriptions with parts missing: what is left out of the build, and what
// is still applied.
TEST_F(AboutViewTest, DescriptionsWithPartsMissing)
{
    struct Case
    {
        const char* name;
        const char* drop;     // entry removed; "*" for no file at all
        const char* disable;  // entry with "enable" false
        bool central, tabs, update, copyrightTab;
    } cases[] = {
        {"no description", "*", nullptr, false, false, false, false},
        {"no topWidget", "topWidget", nullptr, true, false, true, false},
        {"topWidget disabled", nullptr, "topWidget", true, false, true, false},
        {"no copyright tab", "bCopyrightInfo", nullptr, true, true, true, false},
        {"no page area", "context", nullptr, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestResources resources;
        if (QLatin1String(c.drop ? c.drop : "") != QLatin1String("*")) {
            resources.copyBuiltJson(QStringLiteral("AboutView"));
            QFile file(resources.jsonPath() + QStringLiteral("AboutView.json"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
            file.close();
            if (c.drop)
                root.remove(QLatin1String(c.drop));
            if (c.disable) {
                QJsonObject entry = root.value(QLatin1String(c.disable)).toObject();
                entry.insert(QStringLiteral("enable"), false);
                root.insert(QLatin1String(c.disable), entry);
            }
            resources.writeJson(QStringLiteral("AboutView"), QJsonDocument(root).toJson());
        }
        AboutView dialog(&client, nullptr);
        dialog.show();
        const AboutViewForm& f = dialog.form();
        EXPECT_EQ(f.centralWidget->isEnabled(), c.central);
        EXPECT_EQ(f.bProgramInfo->isEnabled(), c.tabs);
        EXPECT_EQ(f.bProgramInfo->text().isEmpty(), !c.tabs);
        EXPECT_EQ(f.bCheckUpdate->isEnabled(), c.update);
        EXPECT_EQ(f.bCheckUpdate->text(), c.update ? QStringLiteral("Check for Updates") : QString());
        EXPECT_EQ(f.bCopyrightInfo->isEnabled(), c.copyrightTab);
        EXPECT_EQ(f.bCopyrightInfo->isVisibleTo(&dialog), c.copyrightTab);
        if (!c.central) {
            EXPECT_EQ(dialog.size(), QSize(0, 0));
        }
        // The program information is set whatever became of the build.
        EXPECT_TRUE(f.teProgramInfo->toPlainText().startsWith(QStringLiteral("NEVKO DASHCAM")));
    }
}

// Press at a point of the dialog, move by a distance, release: the events
// its own handlers get from the window system.
void dragBy(QWidget* dialog, QPoint at, QPoint by)
{
    const auto send = [dialog](QEvent::Type type, QPoint local, Qt::MouseButtons held) {
        const QPointF global = dialog->pos() + local;
        QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The dialog may have moved: the pointer's screen position is what counts.
    const QPoint start = dialog->pos();
    const auto moveTo = [&](QEvent::Type type, Qt::MouseButtons held) {
        const QPointF global = start + at + by;
        const QPointF local = global - dialog->pos();
        QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &event);
    };
    moveTo(QEvent::MouseMove, Qt::LeftButton);
    moveTo(QEvent::MouseButtonRelease, Qt::NoButton);
}

// The band above the tabs moves the window; a press on the tabs does not.
TEST_F(AboutViewTest, DraggedByTheBandAboveTheTabs)
{
    AboutView dialog(&client, nullptr);
    dialog.move(100, 100);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int band = dialog.form().bProgramInfo->y();
    ASSERT_GT(band, 2);
    struct Case
    {
        const char* name;
        QPoint press;
        bool moves;
    } cases[] = {
        {"inside the band", QPoint(200, band - 1), true},
        {"on the band's bottom", QPoint(200, band), false},
        {"on a tab", QPoint(60, band + 10), false},
        {"on the left edge", QPoint(0, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.move(100, 100);
        dragBy(&dialog, c.press, QPoint(30, 20));
        EXPECT_EQ(dialog.pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100));
    }
}

// A loopback HTTP peer that records request lines and answers each with a
// version.
class VersionService : public QObject
{
public:
    VersionService()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                    buffer[peer] += peer->readAll();
                    if (!buffer[peer].contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(buffer[peer].left(buffer[peer].indexOf("\r\n")));
                    buffer.remove(peer);
                    const QByteArray body = "{\"ver\":\"1.0.9\",\"file\":\"x.zip\"}";
                    peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    peer->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QStringList requests;
    QHash<QTcpSocket*, QByteArray> buffer;
};

TEST_F(AboutViewTest, UpdateButtonAsksTheServiceAgainEachTime)
{
    VersionService service;
    ASSERT_TRUE(service.server.isListening());
    SettingInfo::programSetting->setValue(QString::fromLatin1(updateNetwork::kVersionServiceKey),
                                          service.address());
    QList<int> results;
    QObject::connect(&client, &updateNetwork::onSendConnectResult, [&](int r) { results << r; });

    AboutView dialog(&client, nullptr);
    dialog.show();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Left over from the previous answer: the button empties it first.
        if (round == 1)
            client.newestVersion = QStringLiteral("1.0.7");
        QTest::mouseClick(dialog.form().bCheckUpdate, Qt::LeftButton);
        EXPECT_TRUE(client.newestVersion.isEmpty());
        QElapsedTimer clock;
        clock.start();
        while (results.size() < round && clock.elapsed() < 5000)
            QTest::qWait(20);
        ASSERT_EQ(results.size(), round);
        EXPECT_EQ(results.last(), 0);
        EXPECT_EQ(client.newestVersion, QStringLiteral("1.0.9"));
        ASSERT_EQ(service.requests.size(), round);
        EXPECT_EQ(service.requests.last(), QStringLiteral("GET /api/firmware?model=NEVKO.Viewer.mac HTTP/1.1"));
        EXPECT_TRUE(dialog.isVisible());
    }
}

// An update message that closes the open About dialog (the user accepted a
// download): the dialog goes once, and the window forgets it.
TEST_F(AboutViewTest, ClosedByAnUpdateMessageItIsReleasedOnce)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    QPointer<AboutView> seen;
    int finished = 0;
    QTimer::singleShot(0, window.get(), [&] {
        seen = window->aboutDlg;
        ASSERT_TRUE(seen);
        QObject::connect(seen.data(), &QDialog::finished, [&] { ++finished; });
        EXPECT_TRUE(seen->isVisible());
        window->closeAboutDlg();
        // A second message in the same turn finds nothing left to close.
        window->closeAboutDlg();
    });
    window->openAboutDlg();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window->aboutDlg, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
    EXPECT_FALSE(window->ui.shortcutTable->dialogOpen);

    // A later opening works as the first did.
    QTimer::singleShot(0, window.get(), [&] { window->aboutDlg->close(); });
    window->openAboutDlg();
    EXPECT_EQ(window->aboutDlg, nullptr);
}

TEST_F(AboutViewTest, NotOpenedWhileInputIsBlocked)
{
    std::unique_ptr<MainWindow> window(makeWindow());
    window->eventsAllowed = false;
    window->openAboutDlg();
    EXPECT_EQ(window->aboutDlg, nullptr);
    window->openLangaugeDlg();
    EXPECT_EQ(window->languageDlg, nullptr);
}

}  // namespace
