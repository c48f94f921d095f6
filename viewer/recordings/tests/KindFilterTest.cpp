// The kind filter widgets: the indicator's caption, letters and mask, the
// type buttons' signed values, the type check list's mask and its opening
// and closing, and the three wired to the recording list as the main
// window wires them.

#include "KivFileComboBox.h"
#include "KivFileListItem.h"
#include "KivTypeButton.h"
#include "KivTypeList.h"
#include "MessageCatcher.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QStringList letters(const KivFileComboBox& box)
{
    return {box.fileType1->text(), box.fileType2->text(), box.fileType3->text()};
}

int lastInt(const QSignalSpy& spy)
{
    return spy.isEmpty() ? -999 : spy.last().at(0).toInt();
}

struct MaskCase
{
    int mask;
    const char* caption;
    QStringList letters;
    QVector<int> order;  // play order of the list below
};

// Rows of the list: I E P U E I, and one without kind.
const QStringList kNames = {"20230401_000000_INF_1.mp4", "20230402_000000_EVT_1.mp4", "20230403_000000_PRK_1.mp4",
                            "20230404_000000_USR_1.mp4", "20230405_000000_EVT_1.mp4", "20230406_000000_INF_1.mp4",
                            "20230407_000000_ENF_1.mp4"};

const MaskCase kMasks[] = {
    {15, "  All Type", {"", "", ""}, {0, 1, 2, 3, 4, 5}},
    {31, "  All Type", {"", "", ""}, {0, 1, 2, 3, 4, 5}},
    {5, "  Filter", {"I", "P", ""}, {0, 2, 5}},
    {0, "  Filter", {"", "", ""}, {}},
    {16, "  Filter", {"", "", ""}, {}},
    {1, "  Filter", {"I", "", ""}, {0, 5}},
    {2, "  Filter", {"E", "", ""}, {1, 4}},
    {4, "  Filter", {"P", "", ""}, {2}},
    {8, "  Filter", {"U", "", ""}, {3}},
    {7, "  Filter", {"I", "E", "P"}, {0, 1, 2, 4, 5}},
    {14, "  Filter", {"E", "P", "U"}, {1, 2, 3, 4}},
    {11, "  Filter", {"I", "E", "U"}, {0, 1, 3, 4, 5}},
    {6 | 32, "  Filter", {"E", "P", ""}, {1, 2, 4}},
};

class KindFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewerTestEnv::clearLog();
        PlayerInterface::playInfo = PlayInfo();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override { PlayerInterface::playInfo = PlayInfo(); }

    QTemporaryDir folder;
    MessageCatcher messages;
};

// The indicator for each mask: caption, letters and the mask sent on; and
// the list it is wired to shows exactly the rows of those kinds.
TEST_F(KindFilter, MasksAsATable)
{
    KivFileComboBox box;
    KivFileListItem list;
    QObject::connect(&box, &KivFileComboBox::onSendFileTypeFilter, &list, &KivFileListItem::onSortFile);
    QObject::connect(&list, &KivFileListItem::onSendRefreshFilter, &box, &KivFileComboBox::onUpdateList);
    QStringList paths;
    for (const QString& name : kNames) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        paths << f.fileName();
    }
    EXPECT_EQ(box.typeMask, 31);
    EXPECT_EQ(box.typeCount, 5);
    QSignalSpy sent(&box, &KivFileComboBox::onSendFileTypeFilter);
    // A load brings the mask of the indicator back to the list.
    list.onLoadItem(paths);
    EXPECT_EQ(lastInt(sent), 31);
    EXPECT_EQ(KivFileListItem::l_fileInfo, (QVector<int>{0, 1, 2, 3, 4, 5}));

    for (const MaskCase& c : kMasks) {
        SCOPED_TRACE(c.mask);
        box.onUpdateSetData(c.mask);
        EXPECT_EQ(box.tState->text().toStdString(), c.caption);
        EXPECT_EQ(box.isFiltered, std::string(c.caption) == "  Filter");
        EXPECT_EQ(letters(box), c.letters);
        EXPECT_EQ(lastInt(sent), c.mask) << "sent on unchanged";
        EXPECT_EQ(KivFileListItem::l_fileInfo, c.order);
        for (int r = 0; r < list.rowCount(); ++r)
            EXPECT_EQ(list.isRowHidden(r), !c.order.contains(r)) << "row " << r;
        // A chosen kind's place shows the "on" picture, an empty one the other.
        for (QLabel* place : {box.fileType1, box.fileType2, box.fileType3})
            EXPECT_TRUE(place->styleSheet().contains(place->text().isEmpty() ? "type-dis.svg" : "type-nor.svg"));
    }
}

// The caption follows the language, filtered or not.
TEST_F(KindFilter, CaptionFollowsTheLanguage)
{
    KivFileComboBox box;
    KivTypeList kinds;
    QTranslator korean;
    ASSERT_TRUE(korean.load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/trans_ko.qm")));
    QCoreApplication::installTranslator(&korean);
    box.onUpdateSetData(5);
    box.onChangeLanguage();
    kinds.onChangeLanguage();
    EXPECT_EQ(box.tState->text(), QString::fromUtf8("  필터"));
    EXPECT_EQ(kinds.park->text(), QString::fromUtf8("주차"));
    box.onUpdateSetData(15);
    box.onChangeLanguage();
    EXPECT_EQ(box.tState->text(), QString::fromUtf8("  전체 유형"));
    QCoreApplication::removeTranslator(&korean);
    box.onChangeLanguage();
    kinds.onChangeLanguage();
    EXPECT_EQ(box.tState->text(), QStringLiteral("  All Type"));
    EXPECT_EQ(kinds.park->text(), QStringLiteral("Parking"));
}

// Left presses anywhere on the indicator ask the list to toggle; other
// buttons do nothing, and the combo box's own list never opens.
TEST_F(KindFilter, IndicatorPresses)
{
    KivFileComboBox box;
    box.resize(393, 28);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy toggle(&box, &KivFileComboBox::onSendTypeListControl);
    QTest::mouseClick(&box, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(toggle.count(), 0);
    QTest::mouseClick(box.tState, Qt::LeftButton);
    EXPECT_EQ(toggle.count(), 1);
    QTest::mouseClick(box.bOpenList, Qt::LeftButton);
    EXPECT_EQ(toggle.count(), 2);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(toggle.count(), 3);
    // The letters' strip passes its press on to the indicator.
    QTest::mousePress(box.fileTypeBack, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(toggle.count(), 4);
    EXPECT_FALSE(box.view()->isVisible()) << "the drop-down list stays closed";
}

TEST_F(KindFilter, TypeButtonSendsSignedValues)
{
    KivTypeButton button(nullptr, 4);
    button.setCheckable(true);
    QSignalSpy sent(&button, &KivTypeButton::onSendCheckedType);
    button.click();
    button.click();
    ASSERT_EQ(sent.count(), 2);
    EXPECT_EQ(sent.at(0).at(0).toInt(), 4);
    EXPECT_EQ(sent.at(1).at(0).toInt(), -4);
    button.setButtonChecked(true);
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(button.styleSheet().contains("#4cdeb2"));
    button.click();
    EXPECT_EQ(lastInt(sent), -4);
    button.onChangeStyle(false);
    EXPECT_TRUE(button.styleSheet().contains("#707070"));
}

// The check list: the mask of the checked boxes, sent on every change;
// opened and closed on request, and closed by a press on the list.
TEST_F(KindFilter, TypeListMaskAndOpening)
{
    QWidget window;
    window.resize(400, 300);
    auto* kinds = new KivTypeList(&window);
    kinds->setVisible(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy mask(kinds, &KivTypeList::onSendTypeListSet);
    QSignalSpy open(kinds, &KivTypeList::onSendCurrentType);
    EXPECT_EQ(kinds->count(), 4);
    for (QCheckBox* box : {kinds->infinity, kinds->event, kinds->park, kinds->user})
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(mask.count(), 0) << "building emits nothing";

    kinds->park->setChecked(false);
    EXPECT_EQ(lastInt(mask), 11);
    kinds->infinity->setChecked(false);
    kinds->event->setChecked(false);
    kinds->user->setChecked(false);
    EXPECT_EQ(lastInt(mask), 0);
    kinds->event->setChecked(true);
    EXPECT_EQ(lastInt(mask), 2);

    kinds->onHideTypeList();
    EXPECT_EQ(open.count(), 0) << "closed already";
    kinds->onControlTypeList();
    EXPECT_TRUE(kinds->isVisible() && kinds->isEnabled() && kinds->isListOpen && kinds->hasMouseTracking());
    kinds->onControlTypeList();
    EXPECT_FALSE(kinds->isVisible() || kinds->isEnabled() || kinds->isListOpen);
    ASSERT_EQ(open.count(), 2);
    EXPECT_TRUE(open.at(0).at(0).toBool());
    EXPECT_FALSE(open.at(1).at(0).toBool());

    // A press on the recording list closes an open list.
    auto* list = new KivFileListItem(&window);
    QObject::connect(list, &KivFileListItem::onSendHideTypeList, kinds, &KivTypeList::onHideTypeList);
    QFile f(folder.filePath("20230401_000000_INF_1.mp4"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    list->onLoadItem({f.fileName()});
    list->setGeometry(0, 120, 400, 150);
    list->show();
    kinds->onControlTypeList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 1)).center());
    EXPECT_FALSE(kinds->isVisible());
    EXPECT_FALSE(open.last().at(0).toBool());
}

// A description that leaves a kind out: that kind has no check box and
// stays in the mask, so the list can never hide it for good.
TEST_F(KindFilter, TypeListWithoutAnEntry)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("bin") && QDir(program.path()).mkpath("Resources/json"));
    QFile description(program.filePath("Resources/json/KivTypeList.json"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(R"({"infinity": {"text": "Infinity", "show": true},
                          "event": {"text": "Event", "show": true},
                          "park": {"text": "Parking", "show": true, "enable": false},
                          "user": {"text": "User", "show": true}})");
    description.close();
    const QString saved = SettingInfo::clientAppPath;
    SettingInfo::clientAppPath = program.filePath("bin");
    KivTypeList kinds;
    SettingInfo::clientAppPath = saved;
    EXPECT_FALSE(kinds.park->isEnabled());
    EXPECT_TRUE(kinds.park->isHidden());
    QSignalSpy mask(&kinds, &KivTypeList::onSendTypeListSet);
    kinds.infinity->setChecked(false);
    kinds.event->setChecked(false);
    kinds.user->setChecked(false);
    EXPECT_EQ(lastInt(mask), 4);
}

// What a person sees: the letters of the chosen kinds on their "on"
// pictures, empty places without, and the check marks of the checked
// kinds only.
TEST_F(KindFilter, WhatAPersonSees)
{
    QWidget window;
    window.resize(393, 150);
    window.setStyleSheet(QStringLiteral("background: #17181a;"));
    auto* box = new KivFileComboBox(&window);
    box->setGeometry(0, 0, 393, 28);
    auto* kinds = new KivTypeList(&window);
    kinds->setGeometry(0, 28, 393, 112);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->onUpdateSetData(5);
    kinds->park->setChecked(false);
    QTest::qWait(50);
    const QImage shot = window.grab().toImage();
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/kind-filter.png"));
    const auto count = [&shot, &window](QWidget* w, QRgb colour) {
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        const qreal scale = shot.devicePixelRatio();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = shot.pixel(int(x * scale), int(y * scale));
                if (std::abs(qRed(p) - qRed(colour)) < 20 && std::abs(qGreen(p) - qGreen(colour)) < 20
                    && std::abs(qBlue(p) - qBlue(colour)) < 20)
                    ++n;
            }
        return n;
    };
    const QRgb letter = qRgb(0x43, 0xae, 0xa3);
    EXPECT_GT(count(box->fileType1, letter), 20) << "I on its picture";
    EXPECT_GT(count(box->fileType2, letter), 20) << "P on its picture";
    EXPECT_EQ(count(box->fileType3, letter), 0) << "an empty place";
    const QRgb mark = qRgb(0x4c, 0xde, 0xb2);
    EXPECT_GT(count(kinds->infinity, mark), 20);
    EXPECT_GT(count(kinds->user, mark), 20);
    EXPECT_EQ(count(kinds->park, mark), 0) << "unchecked";
}

}  // namespace
