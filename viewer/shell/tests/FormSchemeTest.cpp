/*
 * Checks the pieces a form is put together from: the translation context of a form name, the show
 * and enable gates, the style sheet texts, image URLs and translated strings. The tests mostly run
 * a table of inputs and expected outputs through one loop. The translation test works on the
 * translator object shared through SettingInfo: it loads one language after another into it and
 * leaves it empty at the end.
 */
#include "FormScheme.h"
#include "JsonToUi.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"
#include "UiItemSamples.h"
#include "ViewerTestEnv.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(FormSchemeTest, TextContextOfEveryTranslatedForm)
{
    // Each row holds a form name and the context it must give. Lowering the first letter alone
    // does not lead from one to the other: SDCardView becomes ui_sdCardView, with both leading
    // capitals lowered, and MainWindow becomes ui_mainwindow, with the inner capital lowered too.
    const char* const cases[][2] = {
        {"AboutView", "ui_aboutView"},
        {"AgreementView", "ui_agreementView"},
        {"LanguageView", "ui_languageView"},
        {"MainWindow", "ui_mainwindow"},
        {"PrintChannelSelectView", "ui_printChannelSelectView"},
        {"PrintView", "ui_printView"},
        {"SaveAsView", "ui_saveAsView"},
        {"SDCardView", "ui_sdCardView"},
        {"SettingOptCrashReport", "ui_settingOptCrashReport"},
        {"SettingOptProgram", "ui_settingOptProgram"},
        {"SettingOptUpdate", "ui_settingOptUpdate"},
        {"SettingView", "ui_settingView"},
        {"UpdateView", "ui_updateView"},
        {"KivFileComboBox", "ui_kivFileComboBox"},
        {"KivShortcutTable", "ui_kivShortcutTable"},
        {"KivTypeList", "ui_kivTypeList"},
        {"WaitAlertView", "ui_waitAlertView"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormScheme::textContext(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(FormSchemeTest, GateNeedsTheElementAndItsFlag)
{
    struct Case
    {
        int status;
        bool show, enable;
        bool passesShow, passesEnable;
    };
    // A flag counts only together with status 0. The second row turns show off and loses that gate
    // alone, the third does the same for enable, and the last has both flags on but status -1, so
    // both gates fail.
    const Case cases[] = {
        {0, true, true, true, true},   {0, false, true, false, true}, {0, true, false, true, false},
        {0, false, false, false, false}, {-1, true, true, false, false},
    };
    for (const Case& c : cases) {
        UiItemStruct item;
        item.status = c.status;
        item.show = c.show;
        item.enable = c.enable;
        EXPECT_EQ(FormScheme::passesShow(item), c.passesShow);
        EXPECT_EQ(FormScheme::passesEnable(item), c.passesEnable);
    }

    QWidget widget;
    // A top-level widget that was never shown already counts as hidden, so without this call the
    // isHidden check below would pass even if failGate did nothing.
    widget.show();
    FormScheme::failGate(&widget);
    EXPECT_TRUE(widget.isHidden());
    EXPECT_FALSE(widget.isEnabled());
}

using UiItemSamples::distinctItem;
using UiItemSamples::squeeze;

TEST(FormSchemeTest, StyleTemplatesJoinFragmentsAndStateTexts)
{
    // The expected strings show how to read the sample values: the first letter tells the property
    // (c background, t text colour, i image, b border), the second the state (D, N, H, S, X). A
    // template that takes a value from the wrong state or property therefore gives a different
    // text.
    const UiItemStruct item = distinctItem();
    const QString p = QStringLiteral("/r/image/");
    struct Case
    {
        const char* name;
        QString actual;
        const char* expected;  // the template as written, URL(x) already expanded
    };
    // Some templates write the image name as it stands, without url() or folder: iD in the text
    // line and the check box, iX in the dialog close button. The checked and pressed states both
    // draw on the S values.
    const Case cases[] = {
        {"panel background", StyleTemplate::panelBackground(item, p),
         "QWidget{border: none; border-image: url(\"/r/image/iD\") 0 0 0 0 full full; background: cD;}"},
        {"bordered panel, sliced", StyleTemplate::borderedPanel(item, p, true),
         "border: bD; border-image: url(\"/r/image/iD\") 0 0 0 0 full full; background: cD;"},
        {"bordered panel, plain", StyleTemplate::borderedPanel(item, p, false),
         "border: bD; border-image: url(\"/r/image/iD\"); background: cD;"},
        {"image element", StyleTemplate::imageElement(item, p),
         "border: bD; image: url(\"/r/image/iD\"); background: cD;"},
        {"plain label", StyleTemplate::plainLabel(item),
         "QLabel{border: none; border-image: none;background: cD;color: tD;}"},
        {"margin label", StyleTemplate::marginLabel(item, p),
         "QLabel{border: none; margin-left:1; margin-top:2; margin-right:3; margin-bottom:4;     "
         "background: cD; border-image: url(\"/r/image/iD\");}"},
        {"text line", StyleTemplate::textLine(item),
         "background: cD; border-image: iD; border: bD; color: tD; text-align:left;"},
        {"icon button with hover", StyleTemplate::iconButtonHover(item, p),
         "QPushButton {border: none; background: cD; image: url(\"/r/image/iD\");}     "
         "QPushButton:hover {border: none; background: cH; image: url(\"/r/image/iH\");}  "},
        {"four-state button", StyleTemplate::fourStateButton(item, p),
         "QPushButton{border-radius: 3px; border: bD; background: cD; color: tD; text-align:center; "
         "border-image: url(\"/r/image/iD\");}     "
         "QPushButton:hover{border-radius: 3px; border: bH; background: cH; color: tH; text-align:center; "
         "border-image: url(\"/r/image/iH\"); }     "
         "QPushButton:checked{border-radius: 3px; border: bS; background: cS; color: tS; text-align:center; "
         "border-image: url(\"/r/image/iS\");}     "
         "QPushButton:disabled{border-radius: 3px; border: bX; background: cX; color: tX; text-align:center; "
         "border-image: url(\"/r/image/iX\");}     "},
        {"dialog button", StyleTemplate::dialogButton(item),
         "QPushButton{border-radius: 3px; border: bD; background: cD; color: tD; text-align:center;}     "
         "QPushButton:hover{border: bH; background: cH; color: tH; text-align:center;}     "
         "QPushButton:pressed{border: bS; background: cS; color: tS; text-align:center;}"},
        {"dialog close button", StyleTemplate::dialogCloseButton(item, p),
         "QPushButton{image: url(\"/r/image/iD\"); border: bD; border-image:iX; background: cD;}     "
         "QPushButton:pressed{image: url(\"/r/image/iS\"); border: bS; border-image: iX; background: cS;}"},
        {"check box indicator", StyleTemplate::checkBoxIndicator(item, p),
         "QCheckBox{background: cD; color: tD; text-align:center; border-image:iD;}     "
         "QCheckBox::indicator:unchecked{width: 16px; height: 18px; border-image: url(\"/r/image/iN\"); image: iD;}    "
         "QCheckBox::indicator:checked{width: 16px; height: 18px; border-image: url(\"/r/image/iN\"); "
         "image: url(\"/r/image/iS\");}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(squeeze(c.actual), squeeze(QString::fromLatin1(c.expected))) << c.name;
}

TEST(FormSchemeTest, ImageUrlNamesAFileOfTheImageFolder)
{
    JsonToUi reader;
    // The expected path keeps its /../ as text: the folder and the name are joined, not
    // normalised.
    EXPECT_EQ(FormScheme::imageUrl(reader.imagePath, QStringLiteral("combo_arrow.svg")),
              QStringLiteral("url(\"") + SettingInfo::clientAppPath
                  + QStringLiteral("/../Resources/image/combo_arrow.svg\")"));
}

// The shipped translations, through the one installed translator.
TEST(FormSchemeTest, TranslateUsesTheProgramTranslator)
{
    struct Case
    {
        const char* file;
        QString waitText;
    };
    // The English text equals the source text, so that row alone cannot tell a translation from a
    // text passed through; the Korean and Hebrew rows can.
    const Case cases[] = {
        {"trans_en.qm", QStringLiteral("Please wait...")},
        {"trans_ko.qm", QString::fromUtf8("잠시만 기다려 주십시오...")},
        {"trans_he.qm", QString::fromUtf8("נא להמתין...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Loading discards what the translator held before, so one object serves the three
        // languages in turn.
        ASSERT_TRUE(SettingInfo::translator->load(ViewerTestEnv::builtResourcePath()
                                                  + QStringLiteral("/translation/") + QLatin1String(c.file)));
        EXPECT_EQ(FormScheme::translate(QStringLiteral("WaitAlertView"), QStringLiteral("Please wait...")),
                  c.waitText);
        // Another form's context, or a text without translation, stays as given.
        EXPECT_EQ(FormScheme::translate(QStringLiteral("AboutView"), QStringLiteral("Please wait...")),
                  QStringLiteral("Please wait..."));
        EXPECT_EQ(FormScheme::translate(QStringLiteral("WaitAlertView"), QStringLiteral("Not in any file")),
                  QStringLiteral("Not in any file"));
    }
    // The translator outlives this test, so its last language is dropped here. Loading an empty
    // name clears the contents but may report failure, hence the second condition.
    ASSERT_TRUE(SettingInfo::translator->load(QString()) || SettingInfo::translator->isEmpty());
}

}  // namespace
