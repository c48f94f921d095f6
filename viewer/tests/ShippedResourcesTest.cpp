// Checks the shipped resource folder against the forms that read it.  Each
// form is built for real while the reader records which elements it asks
// for; a typo in a description or in a form is otherwise silent (the widget
// just stays hidden).  A form added later gets a row in kForms.

#include "AboutView.h"
#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivButton.h"
#include "KivComboBox.h"
#include "KivFileComboBox.h"
#include "KivShortcutTable.h"
#include "KivToggleButton.h"
#include "KivTypeList.h"
#include "LanguageView.h"
#include "LeftSideView.h"
#include "MainWindow.h"
#include "RightSideView.h"
#include "SDCardView.h"
#include "PrintChannelSelectView.h"
#include "PrintView.h"
#include "SaveAsView.h"
#include "UpdateView.h"
#include "SettingInfo.h"
#include "SettingOpt.h"
#include "SettingOptProgram.h"
#include "SettingOptUpdate.h"
#include "SettingView.h"
#include "TopBar.h"
#include "ViewerTestEnv.h"
#include "WaitAlertView.h"
#include "WaitPlayLogo.h"
#include "AgreementView.h"
#include "ChartView.h"
#include "KivPlayButton.h"
#include "KivPlaySlider.h"
#include "PlayControlView.h"
#include "MapView.h"
#include "PlayScreenWindow.h"
#include "SubPlayerWindow.h"
#include "WindowTestSupport.h"
#include "updateNetwork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

struct FormRow
{
    // Name of the form's JSON file without its suffix. It need not match the class:
    // PlayControlView reads ControlView.
    const char* form;
    std::function<void()> build;  // builds the form once and destroys it
};

// A form that reads some elements only after construction must be driven that far inside its own
// lambda, as the rows calling show(), retranslateUi() or updateUi() do, because requests made
// outside build are not recorded.
const FormRow kForms[] = {
    {"WaitAlertView", [] { WaitAlertView dialog(nullptr); }},
    {"KivButton", [] { KivButton button(nullptr, KivButton::kOnOff); }},
    {"KivComboBox", [] { KivComboBox combo; }},
    {"KivToggleButton", [] { KivToggleButton toggle(nullptr, 2); }},
    {"KivFileComboBox", [] { KivFileComboBox indicator; }},
    {"KivTypeList", [] { KivTypeList list; }},
    {"TopBar", [] { TopBar bar; }},
    {"LeftSideView", [] { LeftSideView panel; }},
    {"RightSideView", [] { RightSideView panel; }},
    {"KivShortcutTable", [] { KivShortcutTable table; }},
    {"WaitPlayLogo", [] { WaitPlayLogo page; }},
    {"SDCardView", [] { SDCardView dialog; dialog.ui.retranslateUi(); }},
    {"SaveAsView", [] { SaveAsView dialog(nullptr); }},
    {"AgreementView", [] { AgreementView dialog; }},
    {"UpdateView", [] { UpdateView dialog(nullptr, nullptr, false); }},
    {"PrintView", [] { PrintView dialog(nullptr); }},
    {"PrintChannelSelectView", [] { PrintChannelSelectView dialog(nullptr); dialog.show(); }},
    // Both load their captions when shown.
    {"AboutView",
     [] {
         // Declared before the dialog so that it is destroyed after it; the dialog holds its
         // address.
         updateNetwork client;
         AboutView dialog(&client, nullptr);
         dialog.show();
     }},
    {"LanguageView", [] { LanguageView dialog(nullptr); dialog.show(); }},
    {"ChartView", [] { ChartView chart; }},
    {"ControlView", [] { PlayControlView bar; }},
    {"KivPlayButton", [] { KivPlayButton button; button.setObjectName(QStringLiteral("play")); button.updateUi(); }},
    {"KivPlaySlider", [] { KivPlaySlider slider(Qt::Horizontal); }},
    {"MapView", [] { MapView map; }},
    {"PlayScreenWindow", [] { PlayScreenWindow surface; }},
    {"SubPlayerWindow", [] { SubPlayerWindow window; }},
    {"SettingView", [] { SettingView dialog(nullptr); }},
    {"SettingOpt", [] { SettingOpt page(nullptr, nullptr, nullptr); }},
    {"SettingOptProgram", [] { SettingOptProgram page(nullptr); }},
    {"SettingOptUpdate", [] { SettingOptUpdate page(nullptr); }},
    {"MainWindow",
     [] {
         WindowTestSupport::resetShared();
         MainWindow* window = WindowTestSupport::makeWindow();
         DBG::NoFailEnd = false;
         // Deleted inside build, so the recording hook is still in place while the window is torn
         // down.
         delete window;
     }},
};

// JSON files of the resource folder that are not UI descriptions.
const QSet<QString> kNotForms = {QStringLiteral("Setting"), QStringLiteral("configStr")};

// Forms that show their captions as the description gives them: the
// control bar's are unit, speed and time marks ("Sec", "1.0x", "00:00").
const QSet<QString> kUntranslatedForms = {QStringLiteral("ControlView")};

QString jsonDir()
{
    // Ends in a slash, so callers append the file name directly.
    return ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/");
}

QStringList shippedForms()
{
    QStringList forms;
    for (const QString& name : QDir(jsonDir()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // Drops the five characters of ".json": "TopBar.json" becomes "TopBar".
        const QString form = name.chopped(5);
        if (!kNotForms.contains(form))
            forms << form;
    }
    return forms;
}

// Gives an empty object when the file cannot be opened, does not parse, or has something other
// than an object at its top level. Qt keeps one entry per key, so a repeated element name shows up
// once here.
QJsonObject loadObject(const QString& form)
{
    QFile file(jsonDir() + form + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Element names each form asked for, by the file it asked in.
std::map<QString, QSet<QString>> recordRequests(const FormRow& row)
{
    // Keyed by file because building one form may create others that read their own descriptions.
    // The set folds repeated requests for an element into one.
    std::map<QString, QSet<QString>> asked;
    JsonToUi::requestHook = [&asked](const QString& form, const QString& element) {
        asked[form].insert(element);
    };
    row.build();
    // The hook refers to the local map, so it must be cleared before the function returns; a later
    // request would otherwise write to a destroyed object. It also keeps the readers that the
    // tests open themselves out of the record.
    JsonToUi::requestHook = nullptr;
    return asked;
}

// Looks in one direction only, from files to rows. A row whose file does not exist is caught by
// the next test, when openFile fails.
TEST(ShippedResourcesTest, EveryDescriptionHasAForm)
{
    const QStringList forms = shippedForms();
    // Without this a missing or empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(forms.isEmpty()) << "no descriptions in " << jsonDir().toStdString();
    QSet<QString> covered;
    for (const FormRow& row : kForms)
        covered.insert(QString::fromLatin1(row.form));
    for (const QString& form : forms)
        EXPECT_TRUE(covered.contains(form)) << form.toStdString() << ".json is built by no form in kForms";
}

// Compares requests and descriptions both ways. Every requested element must exist in the file it
// was asked from, including files of forms created along the way. The reverse check covers just
// the row's own file and counts only requests made during that row, so an element read solely
// while another row is built is still reported as stale.
TEST(ShippedResourcesTest, EachElementAFormAsksForIsThereAndUsed)
{
    for (const FormRow& row : kForms) {
        SCOPED_TRACE(row.form);
        const std::map<QString, QSet<QString>> asked = recordRequests(row);
        const QString own = QString::fromLatin1(row.form);
        // Has to be fatal: asked.at(own) further down would throw if the form had no entry.
        ASSERT_TRUE(asked.count(own)) << "the form never reads its own description";
        for (const auto& [form, elements] : asked) {
            JsonToUi reader;
            ASSERT_TRUE(reader.openFile(form)) << form.toStdString() << ".json does not load";
            for (const QString& element : elements)
                EXPECT_EQ(reader.parseData(element).status, 0)
                    << form.toStdString() << ".json has no element " << element.toStdString();
        }
        // Nothing stale: every element of the form's file is asked for.
        for (const QString& element : loadObject(own).keys())
            EXPECT_TRUE(asked.at(own).contains(element))
                << own.toStdString() << ".json: element " << element.toStdString() << " is never read";
    }
}

TEST(ShippedResourcesTest, DescriptionsAreStrictAndGiveShowEverywhere)
{
    for (const QString& form : shippedForms()) {
        SCOPED_TRACE(form.toStdString());
        JsonToUi reader;
        ASSERT_TRUE(reader.openFile(form));
        const QJsonObject root = loadObject(form);
        // The two counts come from different parsers. For a file that names one element twice,
        // root holds a single entry, so a reader that counts both members gives a larger number
        // and the test stops.
        ASSERT_EQ(reader.GetMemberCount(), root.size()) << "duplicate element names";
        for (auto it = root.begin(); it != root.end(); ++it) {
            // Checked first because toObject() turns any other value into an empty object, which
            // would then be reported as a missing "show".
            ASSERT_TRUE(it.value().isObject()) << it.key().toStdString();
            const QJsonObject element = it.value().toObject();
            // isBool() rejects a missing key as well as look-alikes such as 1 or "true".
            EXPECT_TRUE(element.value(QStringLiteral("show")).isBool())
                << it.key().toStdString() << " gives no \"show\"";
        }
    }
}

TEST(ShippedResourcesTest, NamedImagesExistAndLoad)
{
    const QString imageDir = ViewerTestEnv::builtResourcePath() + QStringLiteral("/image/");
    for (const QString& form : shippedForms()) {
        const QJsonObject root = loadObject(form);
        for (auto it = root.begin(); it != root.end(); ++it) {
            // An element without "image" yields an empty object here, so the inner loop simply
            // does not run for it.
            const QJsonObject images = it.value().toObject().value(QStringLiteral("image")).toObject();
            for (auto state = images.begin(); state != images.end(); ++state) {
                // A value that is not a string becomes empty and is skipped below, as is anything
                // with a parenthesis, such as "url(a.png)". What is left is taken as a file name
                // relative to the image folder.
                const QString name = state.value().toString();
                // "none" and complete style-sheet values are not file names.
                if (name == QLatin1String("none") || name.isEmpty() || name.contains(QLatin1Char('(')))
                    continue;
                EXPECT_TRUE(QFile::exists(imageDir + name))
                    << form.toStdString() << "." << it.key().toStdString() << ": " << name.toStdString();
            }
        }
    }
    // Goes through the folder rather than the descriptions, so SVG files that no description names
    // must be valid too.
    for (const QString& svg : QDir(imageDir).entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        QSvgRenderer renderer(imageDir + svg);
        EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
    }
    // QImage needs a plug-in to decode WebP and gives a null image without it. A null image has
    // size 0x0, so both expectations then fail.
    QImage splash(imageDir + QStringLiteral("splash.webp"));
    EXPECT_FALSE(splash.isNull()) << "splash.webp missing or the WebP plug-in is not installed";
    EXPECT_EQ(splash.size(), QSize(640, 360));
}

// Every caption of the descriptions is translated in all three languages;
// Korean and Hebrew must not just repeat the English.
TEST(ShippedResourcesTest, EveryCaptionIsTranslated)
{
    for (const char* lang : {"en", "ko", "he"}) {
        SCOPED_TRACE(lang);
        QTranslator translator;
        // The translator is loaded but never installed on the application, so the test leaves the
        // interface language alone.
        ASSERT_TRUE(translator.load(ViewerTestEnv::builtResourcePath() + QStringLiteral("/translation/trans_")
                                    + QLatin1String(lang) + QStringLiteral(".qm")));
        // Comparing through QByteArray compares the characters; comparing two char pointers would
        // compare addresses.
        const bool english = QByteArray(lang) == "en";
        for (const QString& form : shippedForms()) {
            if (kUntranslatedForms.contains(form))
                continue;
            // Kept in a variable because constData() is used throughout the loop below and points
            // into this array. Lookups go by context and source text together, so the same caption
            // in two forms needs an entry for each context, if those differ.
            const QByteArray context = FormScheme::textContext(form).toUtf8();
            const QJsonObject root = loadObject(form);
            for (auto it = root.begin(); it != root.end(); ++it) {
                const QString text = it.value().toObject().value(QStringLiteral("text")).toString();
                if (text.isEmpty())
                    continue;
                // Asking the translator directly returns an empty string when there is no entry.
                // tr() would fall back to the source text and hide the gap.
                const QString translated = translator.translate(context.constData(), text.toUtf8().constData());
                EXPECT_FALSE(translated.isEmpty()) << form.toStdString() << "." << it.key().toStdString();
                // Only captions with a lowercase Latin letter must differ from the source. "Save"
                // has to change in Korean and Hebrew, while "GPS" or "00:00" may stay as it is,
                // though it still needs an entry.
                if (!english && text.contains(QRegularExpression(QStringLiteral("[a-z]")))) {
                    EXPECT_NE(translated, text) << form.toStdString() << "." << it.key().toStdString();
                }
            }
        }
    }
}

}  // namespace
