// The privacy-agreement and update dialogs built from their descriptions
// with the dialog frame: widgets, gates, texts, and what their buttons
// store and ask.

#include "AgreementView.h"
#include "AgreementViewForm.h"
#include "DialogFrame.h"
#include "JsonToUi.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "UpdateView.h"
#include "UpdateViewForm.h"
#include "ViewerTestEnv.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace WindowTestSupport;
using Kind = DialogFrame::Kind;

// Answers every message box that becomes modal with the given button and
// records its title and text.
class BoxAnswerer : public QObject
{
public:
    // Construction only starts a poll. The boxes are modal and block their caller, so the answerer
    // has to exist before the call that opens one, and it does its work inside the event loop that
    // the box itself runs.
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
        : answer(answer)
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box stays the active modal widget until its queued click is delivered, so later
            // ticks can meet it again. Comparing with the box handled last keeps one box from
            // being recorded and clicked twice.
            if (!box || box == last)
                return;
            last = box;
            titles << box->windowTitle();
            texts << box->text();
            parents << (box->parentWidget() != nullptr);
            // A null default button means that none was set on the box, which the install question
            // relies on below.
            defaults << (box->defaultButton() != nullptr);
            QAbstractButton* button = box->button(this->answer);
            // A box without the wanted button returns null here. Its first button is taken
            // instead, so that an unexpected box still closes and the test fails on its recorded
            // text rather than hanging in the box's loop.
            if (!button)
                button = box->buttons().value(0);
            // The click is queued so that this handler returns before the box starts to close. The
            // button is the context object, so a button destroyed in the meantime drops the click.
            QTimer::singleShot(0, button, &QAbstractButton::click);
        });
        timer.start(20);
    }

    // The four lists grow together, one element per box: index 0 of each describes the first box.
    // Comparing a list with a one-element list therefore also checks that exactly one box
    // appeared.
    QStringList titles;
    QStringList texts;
    QList<bool> parents;
    QList<bool> defaults;

private:
    QMessageBox::StandardButton answer;
    // Used for comparison only and never dereferenced, since the box may be gone by the next tick.
    QMessageBox* last = nullptr;
    QTimer timer;
};

// One widget of a form as its description and kind make it.
struct Row
{
    QWidget* widget;
    // Both the key of the entry in the description and the object name the widget must have
    // received.
    const char* entry;
    QWidget* parent;
    Kind kind;
};

// Expected values come from parsing the same description again, not from numbers written here, so
// a changed position or colour in the JSON needs no change in the tests. The reader must already
// have the dialog's description open.
void expectBuilt(JsonToUi& reader, std::initializer_list<Row> rows)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry);
        const UiItemStruct item = reader.parseData(QLatin1String(r.entry));
        EXPECT_EQ(r.widget->objectName(), QLatin1String(r.entry));
        EXPECT_EQ(r.widget->parentWidget(), r.parent);
        EXPECT_EQ(r.widget->geometry(), QRect(item.position, item.size));
        // The whole sheet is compared, so a widget built as the wrong kind fails here even when
        // its geometry is right.
        EXPECT_EQ(r.widget->styleSheet(), DialogFrame::styleSheet(r.kind, item, reader.imagePath));
        // A child of a disabled widget reports itself disabled, so this also fails when a
        // container of the widget was switched off.
        EXPECT_TRUE(r.widget->isEnabled());
    }
}

// Translator, settings and option values are shared by the whole process and outlive a single
// test. Resetting them on both sides keeps a test independent of the one before it, also when that
// one stopped early at a failed ASSERT, because TearDown still runs then.
class AgreementUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetShared();
        resetStore();
        ViewerTestEnv::clearLog();
    }
    void TearDown() override
    {
        // Loading drops whatever the translator held before. An empty name finds no file, so the
        // translator ends up empty and the source texts show again.
        SettingInfo::translator->load(QString());
        resetShared();
        resetStore();
    }

    // A failed ASSERT leaves only this helper, not the calling test. The helper returns void
    // because ASSERT needs that. Call it before building a dialog, whose texts are fetched during
    // construction.
    static void loadLanguage(const char* file)
    {
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/")
                                                  + QLatin1String(file)));
    }
};

// --- agreement dialog ----------------------------------------------------------------

TEST_F(AgreementUpdateTest, AgreementFormFollowsItsDescription)
{
    AgreementView dialog;
    const AgreementViewForm& ui = dialog.form();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("AgreementView"));
    // The flags are compared as one number, so an additional window hint fails as surely as a
    // missing one.
    EXPECT_EQ(int(dialog.windowFlags()), 0x803);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));

    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("AgreementView")));
    EXPECT_EQ(dialog.size(), reader.parseData(QStringLiteral("AgreementView")).size);
    // The parent column fixes the nesting: the title, text, options and close button sit in
    // topWidget, while the two action buttons hang directly on centralWidget. The gate test below
    // depends on that split.
    expectBuilt(reader, {
        {ui.centralWidget, "centralWidget", &dialog, Kind::BackdropPanel},
        {ui.topWidget, "topWidget", ui.centralWidget, Kind::PicturePanel},
        {ui.DlgName, "DlgName", ui.topWidget, Kind::DialogTitle},
        {ui.teAgreementContext, "teAgreementContext", ui.topWidget, Kind::PictureTextBlock},
        {ui.cAlwaysDownload, "cAlwaysDownload", ui.topWidget, Kind::CheckBox},
        {ui.cAutomaticSend, "cAutomaticSend", ui.topWidget, Kind::CheckBox},
        {ui.bAgree, "bAgree", ui.centralWidget, Kind::PictureButton},
        {ui.bCancel, "bCancel", ui.centralWidget, Kind::PictureButton},
        {ui.bClose, "bClose", ui.topWidget, Kind::CloseButton},
    });
    EXPECT_EQ(ui.teAgreementContext->toPlainText(), QString::fromLatin1(AgreementViewForm::policyText()));
    EXPECT_TRUE(ui.teAgreementContext->isReadOnly());
    EXPECT_TRUE(ui.cAlwaysDownload->isChecked());
    EXPECT_TRUE(ui.cAutomaticSend->isChecked());
    EXPECT_EQ(ui.cAutomaticSend->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ui.DlgName->text(), QStringLiteral("Privacy Agreement"));
}

TEST_F(AgreementUpdateTest, AgreementTextsAreTranslatedOnceExceptTheSendOption)
{
    loadLanguage("trans_ko.qm");
    AgreementView dialog;
    const AgreementViewForm& ui = dialog.form();
    EXPECT_EQ(ui.DlgName->text(), QString::fromUtf8("개인정보 수집 동의"));
    EXPECT_EQ(ui.cAlwaysDownload->text(), QString::fromUtf8("업데이트 자동 다운로드"));
    EXPECT_EQ(ui.bAgree->text(), QString::fromUtf8("동의"));
    EXPECT_EQ(ui.bCancel->text(), QString::fromUtf8("취소"));
    // As the description gives it, in every language.
    EXPECT_EQ(ui.cAutomaticSend->text(), QStringLiteral("Send the log automatically after a crash"));
    // Loaded at construction only.
    SettingInfo::translator->load(QString());
    // With the translator emptied, a dialog that fetched its texts again on being shown would now
    // carry the untranslated caption. The Korean one staying proves that showing does not reload.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(ui.bAgree->text(), QString::fromUtf8("동의"));
}

TEST_F(AgreementUpdateTest, AgreementGatesOfItsContainers)
{
    struct Case
    {
        const char* name;
        QByteArray json;
        bool central;
        bool top;
        bool buttonsBuilt;
    };
    // A fragment without its outer braces: each case puts its containers in front and appends the
    // closing brace. The children are thus switched on in the same way wherever they are used, and
    // only the containers decide the outcome.
    const QByteArray entries = R"("DlgName": {"show": true}, "teAgreementContext": {"show": true},
        "cAlwaysDownload": {"show": true}, "cAutomaticSend": {"show": true}, "bClose": {"show": true},
        "bAgree": {"show": true}, "bCancel": {"show": true})";
    // The gates are nested. With centralWidget disabled nothing below it is built, although
    // topWidget's own entry says "show". With only topWidget missing, the action buttons are still
    // built because their parent is centralWidget, while the title and policy text are not.
    const Case cases[] = {
        {"no description", "{}", false, false, false},
        {"central disabled", R"({"centralWidget": {"show": true, "enable": false}, "topWidget": {"show": true}, )"
                                 + entries + "}",
         false, false, false},
        {"top absent", R"({"centralWidget": {"show": true}, )" + entries + "}", true, false, true},
        {"all there", R"({"centralWidget": {"show": true}, "topWidget": {"show": true}, )" + entries + "}", true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the dialog, which reads its description while it is constructed. Being
        // local to the loop body, it gives each case a fresh set of resources.
        TestResources resources;
        resources.writeJson(QStringLiteral("AgreementView"), c.json);
        AgreementView dialog;
        const AgreementViewForm& ui = dialog.form();
        EXPECT_EQ(dialog.objectName(), QStringLiteral("AgreementView"));
        EXPECT_EQ(ui.centralWidget->isEnabled(), c.central);
        EXPECT_EQ(ui.topWidget->isEnabled(), c.top);
        // The object name serves as the mark of a built widget: an entry that fails its gate
        // leaves the name empty.
        EXPECT_EQ(ui.bAgree->objectName() == QLatin1String("bAgree"), c.buttonsBuilt);
        // Unread children keep their first state: no name, no policy text.
        EXPECT_EQ(ui.DlgName->objectName() == QLatin1String("DlgName"), c.top);
        EXPECT_EQ(ui.teAgreementContext->toPlainText().isEmpty(), !c.top);
    }
}

TEST_F(AgreementUpdateTest, CloseButtonRefusesLikeCancelAndEscapeStoresNothing)
{
    {
        // The inner scope ends the first dialog, its spy and its answerer before the second half
        // starts, so that only one answerer is polling at a time.
        AgreementView dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        BoxAnswerer boxes(QMessageBox::Ok);
        dialog.show();
        dialog.form().bClose->click();
        // An ASSERT, because the next line reads the first recorded signal and would index an
        // empty list otherwise.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
        EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(), QStringLiteral("0"));
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.parents, QList<bool>{false});
    }
    // The close button has just stored "0". Without this reset the check after Escape would find
    // that value and fail.
    resetStore();
    AgreementView dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    BoxAnswerer boxes(QMessageBox::Ok);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    // Tests for the key itself, since reading a missing value and comparing it would not tell
    // "nothing stored" as plainly as a missing key does.
    EXPECT_FALSE(SettingInfo::programSetting->contains(QStringLiteral("agreement")));
    // Allows about five ticks of the 20 ms poll, so a box opened late would still be noticed
    // before the list is taken as empty.
    QTest::qWait(100);
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(AgreementUpdateTest, DialogsAreDraggedByTheirTitleOnly)
{
    AgreementView agreement;
    updateNetwork client;
    UpdateView update(&client, nullptr, false);
    for (QDialog* dialog : {static_cast<QDialog*>(&agreement), static_cast<QDialog*>(&update)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->move(300, 200);
        dialog->show();
        const QLabel* title = dialog->findChild<QLabel*>(QStringLiteral("DlgName"));
        ASSERT_NE(title, nullptr);
        // The height of the drag strip is derived from the title label, so the test follows the
        // description if the title is resized.
        const int strip = title->y() + title->height();
        // This is the first row outside the strip, and the next point is the last row inside it.
        // With the dialog at y 200 and a strip of height h they lie at 200 + h and 199 + h, which
        // pins the boundary to a single pixel.
        const QPoint below(dialog->x() + 50, dialog->y() + strip);
        const QPoint inside(dialog->x() + 50, dialog->y() + strip - 1);
        // Events go straight to the dialog, so the child widget under the point does not get them
        // first and no real pointer is needed.
        auto press = [dialog](QPoint global) {
            QMouseEvent e(QEvent::MouseButtonPress, dialog->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &e);
        };
        // A move carries no button of its own. The pressed left button appears in the held buttons
        // instead, as it does for a real drag.
        auto move = [dialog](QPoint global) {
            QMouseEvent e(QEvent::MouseMove, dialog->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(dialog, &e);
        };
        auto release = [dialog](QPoint global) {
            QMouseEvent e(QEvent::MouseButtonRelease, dialog->mapFromGlobal(global), global, Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &e);
        };
        press(below);
        move(below + QPoint(40, 30));
        EXPECT_EQ(dialog->pos(), QPoint(300, 200));
        release(below);
        // The same movement as before, now begun one row higher: (300, 200) plus (40, 30) gives
        // (340, 230).
        press(inside);
        move(inside + QPoint(40, 30));
        EXPECT_EQ(dialog->pos(), QPoint(340, 230));
        release(inside);
    }
}

// --- update dialog -------------------------------------------------------------------

TEST_F(AgreementUpdateTest, UpdateFormFollowsItsDescription)
{
    // Declared before the dialog that receives its address, so it is destroyed after the dialog.
    // The other tests keep the same order.
    updateNetwork client;
    UpdateView dialog(&client, nullptr, false);
    const UpdateViewForm& ui = dialog.form();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("UpdateView"));
    EXPECT_EQ(int(dialog.windowFlags()), 0x803);
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("UpdateView")));
    // cAlwaysDownload is left out of this table because its sheet differs from the plain CheckBox
    // sheet; it is compared in parts below.
    expectBuilt(reader, {
        {ui.centralWidget, "centralWidget", &dialog, Kind::PicturePanel},
        {ui.topWidget, "topWidget", ui.centralWidget, Kind::PicturePanel},
        {ui.DlgName, "DlgName", ui.topWidget, Kind::DialogTitle},
        {ui.teUpdate, "teUpdate", ui.topWidget, Kind::PictureTextBlock},
        {ui.bOk, "bOk", ui.centralWidget, Kind::PictureButton},
        {ui.bCancel, "bCancel", ui.centralWidget, Kind::PictureButton},
        {ui.bClose, "bClose", ui.topWidget, Kind::CloseButton},
    });
    // The box paints no background of its own; its indicator rules are the kind's.
    const UiItemStruct box = reader.parseData(QStringLiteral("cAlwaysDownload"));
    const QString sheet = ui.cAlwaysDownload->styleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QCheckBox{color: ") + box.textColor[UiItemState::Default]))
        << sheet.toStdString();
    // Section 0 of the sheet, split at the closing braces, is the body of the first rule, the one
    // for the box itself. Everything from section 1 on is the indicator rules, which the next
    // check compares with the end of the kind's own sheet.
    EXPECT_FALSE(sheet.section(QLatin1Char('}'), 0, 0).contains(QStringLiteral("background")));
    EXPECT_TRUE(DialogFrame::styleSheet(Kind::CheckBox, box, reader.imagePath)
                    .endsWith(sheet.section(QLatin1Char('}'), 1)));
    EXPECT_EQ(ui.bOk->text(), QStringLiteral("Confirm"));
    EXPECT_EQ(ui.DlgName->text(), QStringLiteral("Update"));
}

TEST_F(AgreementUpdateTest, UpdateBoxFollowsTheAutomaticDownloadOption)
{
    for (bool always : {true, false}) {
        SCOPED_TRACE(always);
        // Set before the dialog is built, because the box takes its state from the option at
        // construction.
        SettingInfo::SettingValue::alwaysDownload = always;
        updateNetwork client;
        UpdateView dialog(&client, nullptr, false);
        EXPECT_EQ(dialog.form().cAlwaysDownload->isChecked(), always);
    }
    // Whatever the description says: here the box is built unchecked and hidden.
    TestResources resources;
    resources.writeJson(QStringLiteral("UpdateView"),
                        R"({"centralWidget": {"show": true}, "topWidget": {"show": true},
                            "cAlwaysDownload": {"show": false}})");
    SettingInfo::SettingValue::alwaysDownload = true;
    updateNetwork client;
    UpdateView dialog(&client, nullptr, false);
    EXPECT_TRUE(dialog.form().cAlwaysDownload->isChecked());
    // A child counts as visible only while its window is shown too. Without this call the box
    // would report itself invisible even after setText, and the last check could not pass.
    dialog.show();
    EXPECT_FALSE(dialog.form().cAlwaysDownload->isVisible());
    // Setting the version is what reveals the box, overriding the "show": false of its entry.
    dialog.setText(QStringLiteral("1.0.9"));
    EXPECT_TRUE(dialog.form().cAlwaysDownload->isVisible());
}

TEST_F(AgreementUpdateTest, UpdateMessageNamesTheArchiveThatIsThere)
{
    const QString downloads = updateNetwork::downloadsFolder();
    struct Case
    {
        const char* name;
        QString found;  // the client's archivePath
        QString named;
    };
    // An empty path makes the message build the file name from the version passed to setText. A
    // path that is already known is named as it stands, without the version being inserted.
    const Case cases[] = {
        {"saved or not yet known", QString(), downloads + QStringLiteral("/NEVKO_DASH_CAM_MAC_1.0.9.zip")},
        {"found under the download's name", downloads + QStringLiteral("/NEVKO_DASH_CAM_MAC.zip"),
         downloads + QStringLiteral("/NEVKO_DASH_CAM_MAC.zip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updateNetwork client;
        // Filled in before the dialog exists, so the path is there by the time setText composes
        // the message.
        client.archivePath = c.found;
        UpdateView dialog(&client, nullptr, false);
        dialog.setText(QStringLiteral("1.0.9"));
        EXPECT_EQ(dialog.form().teUpdate->toPlainText(),
                  QStringLiteral("\nA new version of the program has been downloaded to the path below.\n\nPath: ")
                      + c.named
                      + QStringLiteral("\nNew Version: 1.0.9\n\nClose the program and run the installation file."));
    }
}

// Port 443 of a loopback address of this process's own.
QString ownLoopback(int n)
{
    // The process id goes into the address so that test processes running side by side rarely
    // meet. For pid 4660, which is 0x1234, and n = 0 the parts are 11, 18 and 1 + 52, giving
    // 127.11.18.53. The last part stays within 1 to 128, and another n changes the second part,
    // giving one process several addresses.
    const int pid = int(::getpid());
    return QStringLiteral("127.%1.%2.%3").arg(11 + n).arg((pid >> 8) & 0xff).arg(1 + (pid & 0x7f));
}

TEST_F(AgreementUpdateTest, OkOfflineOnlySaysSo)
{
    // Nothing in this test listens on the two check addresses, so the dialog has to conclude that
    // the network is down without any real host being contacted.
    resetStore({{"agreement", "7"},
                {updateNetwork::kCheckHost1Key, ownLoopback(0)},
                {updateNetwork::kCheckHost2Key, ownLoopback(1)}});
    SettingInfo::SettingValue::alwaysDownload = true;
    SettingInfo::SettingValue::automaticSend = true;
    updateNetwork client;
    UpdateView dialog(&client, nullptr, false);
    // Makes the box disagree with the option. If OK stored anything, the option would turn false
    // and the number would become "5", as in the next test; the unchanged values below show that
    // it stored nothing.
    dialog.form().cAlwaysDownload->setChecked(false);
    dialog.show();
    BoxAnswerer boxes(QMessageBox::Ok);
    dialog.form().bOk->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Network Communication is not working.")});
    EXPECT_EQ(boxes.parents, QList<bool>{false});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(SettingInfo::SettingValue::alwaysDownload);
    EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(), QStringLiteral("7"));
}

TEST_F(AgreementUpdateTest, OkStoresTheOptionAndAsksToInstall)
{
    // Listening is enough to count as reachable: the system completes incoming connections
    // although the test never accepts or answers them.
    QTcpServer reachable;
    // Port 443 may need privileges the test process lacks, so a refusal skips the test instead of
    // failing it.
    if (!reachable.listen(QHostAddress(ownLoopback(2)), updateNetwork::kCheckPort))
        GTEST_SKIP() << "cannot listen on port 443 here";
    struct Case
    {
        bool checked;
        bool send;
        QMessageBox::StandardButton answer;
        // The stored number adds 1, 2 for the ticked download box and 4 for automatic sending. Box
        // off with sending on gives 1 + 4 = 5, box on with sending off gives 1 + 2 = 3, and both
        // on give 7.
        const char* stored;
    };
    // A Yes quits the application, after which no event loop of this
    // process runs again: it comes last.
    const Case cases[] = {
        {false, true, QMessageBox::No, "5"},
        {true, false, QMessageBox::No, "3"},
        {false, false, QMessageBox::No, "1"},
        {true, true, QMessageBox::Yes, "7"},
    };
    QString opened;
    const auto savedOpen = UpdateView::openFolder;
    // Replaces the real call so that no file manager opens. The lambda refers to the local string,
    // so the saved function has to be put back before this test returns.
    UpdateView::openFolder = [&opened](const QString& folder) {
        opened = folder;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        opened.clear();
        resetStore({{updateNetwork::kCheckHost1Key, ownLoopback(2)}, {updateNetwork::kCheckHost2Key, ownLoopback(2)}});
        // Starts as the opposite of the box, so the final comparison can hold only if OK really
        // copied the box into the option.
        SettingInfo::SettingValue::alwaysDownload = !c.checked;
        // The dialog has no widget for this option. It has to pass through unchanged and still
        // count in the stored number.
        SettingInfo::SettingValue::automaticSend = c.send;
        updateNetwork client;
        UpdateView dialog(&client, nullptr, false);
        dialog.form().cAlwaysDownload->setChecked(c.checked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        BoxAnswerer boxes(c.answer);
        // Run as the main window does; a Yes ends every event loop.
        QEventLoop outer;
        // Queued, so the dialog's own loop starts inside the outer one. Calling exec() directly
        // would block here and the timers below would never be set up.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.exec(); });
        QTimer::singleShot(0, dialog.form().bOk, [&dialog] {
            QTimer::singleShot(50, dialog.form().bOk, &QPushButton::click);
        });
        // The last resort if the dialog hangs. Exit code 7 matches neither expected result, so a
        // timeout shows up as a failure.
        QTimer::singleShot(4000, &outer, [&outer] { outer.exit(7); });
        // After a No the dialog merely finishes and nothing ends the outer loop, so this check
        // ends it with 1. If the dialog has not finished by then, the loop runs on to the timeout.
        QTimer::singleShot(1500, &outer, [&outer, &finished, &c] {
            if (c.answer == QMessageBox::No && finished.count() == 1)
                outer.exit(1);
        });
        const int ended = outer.exec();
        // Quitting the application makes the loop return 0, so the code tells a real quit from the
        // two exits the test sets itself.
        EXPECT_EQ(ended, c.answer == QMessageBox::Yes ? 0 : 1);
        EXPECT_EQ(SettingInfo::programSetting->value(QStringLiteral("agreement")).toString(),
                  QString::fromLatin1(c.stored));
        EXPECT_EQ(SettingInfo::SettingValue::alwaysDownload, c.checked);
        EXPECT_EQ(SettingInfo::SettingValue::automaticSend, c.send);
        EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Update Message")});
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Download is complete.\nWould you like to install now?")});
        // Unlike the offline notice, which has no parent, the install question belongs to a
        // widget.
        EXPECT_EQ(boxes.parents, QList<bool>{true});
        EXPECT_EQ(boxes.defaults, QList<bool>{false});
        // Only a Yes opens the folder; after a No the string is still empty from the clear at the
        // top of the loop.
        EXPECT_EQ(opened, c.answer == QMessageBox::Yes ? updateNetwork::downloadsFolder() : QString());
        EXPECT_TRUE(dialog.isHidden());
        // The server outlives the cases, so the connections left by one check are discarded before
        // the next case starts.
        while (reachable.hasPendingConnections())
            delete reachable.nextPendingConnection();
    }
    UpdateView::openFolder = savedOpen;
}

}  // namespace
