#include "LanguageView.h"

#include "DBG.h"
#include "DialogFrame.h"
#include "LanguageViewForm.h"
#include "SettingInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QPushButton>
#include <QTranslator>

int LanguageView::i_Language = 0;

namespace {

// Qt lays the application out right to left when the installed translation
// turns this into "RTL" (the Hebrew one does); every other translation says
// "LTR".  Listed here so that the translation sources keep the entry.
struct SourceText
{
    const char* source;
    const char* comment;
};
[[maybe_unused]] const SourceText kLayoutDirection = QT_TRANSLATE_NOOP3(
    "QGuiApplication", "QT_LAYOUT_DIRECTION",
    "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in "
    "right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.");

}  // namespace

LanguageView::LanguageView(QWidget* parent)
    : QDialog(parent)
    , ui(new LanguageViewForm)
{
    DBG::OutputInfo("[LanguageView]: Enter LanguageView class.");
    DialogFrame::setFrameless(this);
    ui->initialize(this);
    ui->setupUi(this);
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bOk, &QPushButton::clicked, this, &LanguageView::changeLanguage);
    fillLanguageList();
}

LanguageView::~LanguageView()
{
    delete ui;
}

void LanguageView::fillLanguageList()
{
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setWeight(63);
    font.setPixelSize(12);
    // Only English and Korean are offered; Hebrew is reached through the
    // stored setting alone.
    const char* const names[] = {QT_TR_NOOP("English "), QT_TR_NOOP("Korean ")};
    QComboBox* list = ui->comboLanguage;
    for (int k = 0; k < 2; ++k) {
        list->addItem(tr(names[k]));
        list->setItemData(k, int(Qt::AlignRight), Qt::TextAlignmentRole);
        list->setItemData(k, QColor(QStringLiteral("#FFFFFF")), Qt::ForegroundRole);
        list->setItemData(k, font, Qt::FontRole);
    }
    i_Language = SettingInfo::SettingValue::language;
    // A language the list does not hold leaves it without a current item.
    list->setCurrentIndex(i_Language >= 0 && i_Language < list->count() ? i_Language : -1);
    list->setEditable(false);
}

QString LanguageView::translationFile(int index)
{
    switch (index) {
    case 2: return QStringLiteral("/translation/trans_he.qm");
    case 1: return QStringLiteral("/translation/trans_ko.qm");
    case 0: return QStringLiteral("/translation/trans_en.qm");
    default: return QString();
    }
}

void LanguageView::changeLanguage()
{
    DBG::OutputDebug("LanguageView::changeLanguage");
    const int index = ui->comboLanguage->currentIndex();
    const QString resources = SettingInfo::clientAppPath + QStringLiteral("/../Resources");
    // With no language chosen there is nothing to apply: the interface and
    // the stored language stay as they are.
    if (index == i_Language || index < 0)
        return;
    i_Language = index;
    SettingInfo::SettingValue::language = index;
    QTranslator* translator = SettingInfo::translator;
    if (translator) {
        QApplication::removeTranslator(translator);
        const QString file = translationFile(index);
        if (!file.isEmpty())
            translator->load(resources + file);
        // Installing sends the change of language, after which the
        // application takes its layout direction from the translation.
        QApplication::installTranslator(translator);
    }
    emit onSendChangeLanguage();
    close();
}

void LanguageView::mousePressEvent(QMouseEvent*)
{
}

void LanguageView::mouseReleaseEvent(QMouseEvent*)
{
}

void LanguageView::mouseMoveEvent(QMouseEvent*)
{
}

void LanguageView::showEvent(QShowEvent*)
{
    ui->retranslateUi();
}
