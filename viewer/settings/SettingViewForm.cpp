/*
 * Lays out and styles the settings dialog from a form description instead of fixed numbers.
 * setupUi reads one element per widget through JsonToUi, checks it against a gate, then applies
 * geometry, limits and text with applyItem and a style sheet put together by one of the style
 * helpers. A container that fails its gate takes its children with it. The widgets must already
 * exist, since they are filled in here and not created. retranslateUi runs after setupUi and
 * replaces the raw captions with translated ones; it reads the description again on each call.
 */
#include "SettingViewForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <initializer_list>

namespace {

namespace S = UiItemState;

// Padding for the style sheets. Blanks between declarations mean nothing to the style sheet
// parser, so the counts used below do not change how a widget looks.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Bits that are combined with |. FontText sets font and caption, FontOnly just the font, and
// MaxOnly leaves the minimum size out.
enum Extras : unsigned { Margins = 1, FontText = 2, FontOnly = 4, MaxOnly = 8 };

// Applies the parts common to the form's widgets; the style sheet and visibility are left to the
// caller.
void applyItem(QWidget* w, const QString& name, const UiItemStruct& item, unsigned extras)
{
    w->setObjectName(name);
    w->setGeometry(QRect(item.position, item.size));
    // The tree is the widget that skips this: treeStyle uses its element's minimum height as the
    // height of a row, so it must not also limit the whole widget.
    if (!(extras & MaxOnly))
        w->setMinimumSize(item.minimum);
    w->setMaximumSize(item.maximum);
    if (extras & Margins)
        w->setContentsMargins(item.margin);
    if (extras & (FontText | FontOnly))
        w->setFont(item.font);
    // Captions exist only on labels and buttons; another kind of widget passed with FontText gets
    // the font alone.
    if (extras & FontText) {
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(item.text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(item.text);
    }
}

QString frameStyle(const UiItemStruct& i)
{
    return QStringLiteral("background-color: ") + i.color[S::Default] + QStringLiteral("; border: ")
        + i.border[S::Default] + QStringLiteral(";");
}

// The image entry is a file name that imageUrl combines with the image folder. Helpers that insert
// an image entry directly, such as textStyle, need it to be a complete style value already.
QString iconStyle(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QPushButton{border: none; border-image: none; background: ") + i.color[S::Default]
        + QStringLiteral("; image: ") + FormScheme::imageUrl(images, i.image[S::Default]) + QStringLiteral(";}");
}

QString textStyle(const UiItemStruct& i)
{
    return QStringLiteral("background: ") + i.color[S::Default] + QStringLiteral("; border-image: ")
        + i.image[S::Default] + QStringLiteral("; border: ") + i.border[S::Default] + QStringLiteral("; color: ")
        + i.textColor[S::Default] + QStringLiteral("; text-align:left;");
}

QString menuBarStyle(const UiItemStruct& i)
{
    return QStringLiteral("background-color: ") + i.color[S::Default] + QStringLiteral(";") + blanks(55)
        + QStringLiteral("border: ") + i.border[S::Default] + QStringLiteral(";");
}

// One rule of the menu buttons; n is the run of blanks inside it.
QString menuRule(const QString& selector, const UiItemStruct& i, int state, int n)
{
    return selector + QStringLiteral("{border-radius: 3px;") + blanks(n) + QStringLiteral("border: ")
        + i.border[state] + QStringLiteral(";") + blanks(n) + QStringLiteral("background: ") + i.color[state]
        + QStringLiteral(";") + blanks(n) + QStringLiteral("color: ") + i.textColor[state] + QStringLiteral(";")
        + blanks(n) + QStringLiteral("text-align:center;}");
}

// When several rules of equal weight match, the later one wins. Checked therefore stands after
// hover, so the active menu keeps its look under the mouse, and disabled stands last.
QString menuButtonStyle(const UiItemStruct& i, bool withDisabled)
{
    QString style = menuRule(QStringLiteral("QPushButton"), i, S::Default, 60) + blanks(48)
        + menuRule(QStringLiteral("QPushButton:hover"), i, S::Hover, 64) + blanks(48)
        + menuRule(QStringLiteral("QPushButton:checked"), i, S::Select, 68);
    // Only the device button asks for the disabled rule, as it is the one that refreshTree
    // disables when no card is loaded.
    if (!withDisabled)
        return style + blanks(24);
    return style + blanks(48) + QStringLiteral("QPushButton:disabled{background : ") + i.color[S::Disable]
        + QStringLiteral(";") + blanks(68) + QStringLiteral("border: ") + i.border[S::Disable] + QStringLiteral(";")
        + blanks(68) + QStringLiteral("color: ") + i.textColor[S::Disable] + QStringLiteral(";") + blanks(68)
        + QStringLiteral("text-align:center;}") + blanks(24);
}

// Styles the tree, its rows and the branch marks. The entries are used by position rather than by
// state name: the Normal colour is the background of unselected rows, the Normal image marks an
// open branch and the Select image a closed one.
QString treeStyle(const UiItemStruct& i, const QString& images)
{
    // The row height comes from the element's minimum height: a minimum of 30 gives "height: 30px"
    // for both plain and selected rows.
    const QString h = QString::number(i.minimum.height());
    return QStringLiteral("QTreeWidget{background: ") + i.color[S::Default]
        + QStringLiteral(";border-radius: 5px; border-image: ") + i.image[S::Default] + QStringLiteral("; border: ")
        + i.border[S::Default] + QStringLiteral("; selection-background-color: ") + i.color[S::Default]
        + QStringLiteral(";}") + blanks(52) + QStringLiteral("QTreeWidget::item {border-radius: 5px;color: ")
        + i.textColor[S::Default] + QStringLiteral("; background: ") + i.color[S::Normal]
        + QStringLiteral("; height: ") + h + QStringLiteral("px; margin 5px 0;}") + blanks(52)
        + QStringLiteral("QTreeWidget::item:selected {border-radius: 5px;font: bold; color: ")
        + i.textColor[S::Select] + QStringLiteral("; background: ") + i.color[S::Select]
        + QStringLiteral("; height: ") + h + QStringLiteral("px; margin 5px 0;}") + blanks(52)
        + QStringLiteral("QTreeWidget::branch:open:has-children:has-siblings, "
                         "QTreeWidget::branch:open:has-children:!has-siblings")
        + blanks(52) + QStringLiteral("{border-radius: 5px; background: ") + i.color[S::Default]
        + QStringLiteral("; border: ") + i.border[S::Default] + QStringLiteral("; border-image:")
        + i.image[S::Default] + QStringLiteral("; height: 10px; image:")
        + FormScheme::imageUrl(images, i.image[S::Normal]) + QStringLiteral("; }") + blanks(52)
        + QStringLiteral("QTreeWidget::branch:closed:has-children:has-siblings, "
                         "QTreeWidget::branch:closed:has-children:!has-siblings")
        + blanks(52) + QStringLiteral("{border-radius: 5px; background: ") + i.color[S::Default]
        + QStringLiteral("; border: ") + i.border[S::Default] + QStringLiteral("; border-image:")
        + i.image[S::Default] + QStringLiteral("; height: 5px; image:")
        + FormScheme::imageUrl(images, i.image[S::Select]) + QStringLiteral(";}");
}

QString deviderStyle(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("border: ") + i.border[S::Default] + QStringLiteral("; border-image: ")
        + FormScheme::imageUrl(images, i.image[S::Default]) + QStringLiteral(";");
}

QString contextStyle(const UiItemStruct& i)
{
    return QStringLiteral("background: ") + i.color[S::Default] + QStringLiteral("; border-image: ")
        + i.image[S::Default] + QStringLiteral("; border: ") + i.border[S::Default] + QStringLiteral("; ");
}

// The Disable image serves as the border-image in both rules and is inserted as written, while the
// Default and Select images are the button's picture and go through imageUrl.
QString closeStyle(const UiItemStruct& i, const QString& images)
{
    return QStringLiteral("QPushButton{image: ") + FormScheme::imageUrl(images, i.image[S::Default])
        + QStringLiteral("; border: ") + i.border[S::Default] + QStringLiteral("; border-image:")
        + i.image[S::Disable] + QStringLiteral("; background: ") + i.color[S::Default] + QStringLiteral(";}")
        + blanks(44) + QStringLiteral("QPushButton:pressed{image: ")
        + FormScheme::imageUrl(images, i.image[S::Select]) + QStringLiteral("; border: ") + i.border[S::Select]
        + QStringLiteral("; border-image: ") + i.image[S::Disable] + QStringLiteral("; background: ")
        + i.color[S::Select] + QStringLiteral(";}");
}

QString defaultStyle(const UiItemStruct& i, const QString& images)
{
    // Background, text and image states are passed separately because hover changes only text and
    // image and keeps the Default background. The border is the Disable entry in all three rules.
    auto rule = [&](const QString& selector, int colorState, int textState, int imageState, const QString& end) {
        return selector + QStringLiteral("{border: ") + i.border[S::Disable] + QStringLiteral("; background: ")
            + i.color[colorState] + QStringLiteral("; color: ") + i.textColor[textState]
            + QStringLiteral("; text-align:center; border-image: ")
            + FormScheme::imageUrl(images, i.image[imageState]) + end;
    };
    return rule(QStringLiteral("QPushButton"), S::Default, S::Default, S::Default, QStringLiteral(";}")) + blanks(36)
        + rule(QStringLiteral("QPushButton:hover"), S::Default, S::Hover, S::Hover, QStringLiteral("; }"))
        + blanks(36)
        + rule(QStringLiteral("QPushButton:pressed"), S::Select, S::Select, S::Select, QStringLiteral(";} "));
}

// Here the border entry is a bare colour, since width and line type are written in the rule; in
// the other helpers the entry holds the whole border value. Background stays at Default, so the
// states differ in border and text colour.
QString okStyle(const UiItemStruct& i)
{
    auto rule = [&](const QString& selector, int state, int n, int tail) {
        // With n at 61 the gaps are 61, 61 and 62 blanks; the other two rules use n throughout.
        return selector + QStringLiteral("{border: 1px solid ") + i.border[state] + QStringLiteral(";") + blanks(n)
            + QStringLiteral("border-radius: 3px;") + blanks(n) + QStringLiteral("background-color: ")
            + i.color[S::Default] + QStringLiteral(";") + blanks(n == 61 ? 62 : n) + QStringLiteral("color: ")
            + i.textColor[state] + QStringLiteral(";}") + blanks(tail);
    };
    // Hover comes after checked, the reverse of the menu buttons, so the hover look wins when both
    // apply.
    return rule(QStringLiteral("QPushButton"), S::Default, 61, 41) + rule(QStringLiteral("QPushButton:checked"), S::Select, 56, 40)
        + rule(QStringLiteral("QPushButton:hover"), S::Hover, 58, 41);
}

// Used when a container fails its gate: the children's own elements are then not read at all.
void failAll(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        FormScheme::failGate(w);
}

}  // namespace

// The group has no parent, so no other object deletes it. As a member of the dialog, this form is
// destroyed while the buttons still exist, since those go later with the base class.
SettingViewForm::~SettingViewForm()
{
    delete menuGroup;
}

// Needs the widget pointers to be set, which SettingView::Initialize does. Works from the outside
// in: dialog, central widget, upper frame with its contents, then the bottom buttons.
void SettingViewForm::setupUi(QDialog* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    // A reference into reader, used by the style lambdas below, so it is valid only as long as
    // reader is, which is the length of this call.
    const QString& images = reader.imagePath;
    auto element = [&reader](const char* name) { return reader.parseData(QString::fromLatin1(name)); };

    if (owner->objectName().isEmpty())
        owner->setObjectName(QStringLiteral("SettingView"));
    const UiItemStruct dialog = element("SettingView");
    owner->resize(dialog.size);
    owner->setMinimumSize(dialog.minimum);
    owner->setMaximumSize(dialog.maximum);
    owner->setAttribute(Qt::WA_TranslucentBackground);
    // Removes the group of an earlier call, so calling setupUi twice does not leave one behind.
    delete menuGroup;
    menuGroup = new QButtonGroup;
    // Exclusive, so checking one menu button unchecks the other and exactly one menu appears
    // active.
    menuGroup->setExclusive(true);
    menuGroup->addButton(bDevice);
    menuGroup->addButton(bOrvilo);

    const UiItemStruct central = element("centralWidget");
    if (!FormScheme::passesEnable(central)) {
        // Everything else lies inside centralWidget, so the whole form fails with it and nothing
        // further is read.
        failAll({centralWidget, topWidget, bDlgIcon, DlgName, topSettingItemView, SettingState, bDevice, bOrvilo,
                 SettingItemView, trSettingItemTree, devider, context, bClose, bDefault, bOk, bCancel});
        return;
    }
    applyItem(centralWidget, QStringLiteral("centralWidget"), central, 0);
    centralWidget->setStyleSheet(frameStyle(central));
    centralWidget->setVisible(central.show);

    const UiItemStruct top = element("topWidget");
    if (FormScheme::passesEnable(top)) {
        applyItem(topWidget, QStringLiteral("topWidget"), top, Margins);
        topWidget->setStyleSheet(frameStyle(top));
        topWidget->setVisible(top.show);

        // Builds one widget of the upper frame when its element passes the gate.
        auto build = [&](QWidget* w, const char* name, unsigned extras, auto style) {
            const UiItemStruct item = element(name);
            if (!FormScheme::passesEnable(item)) {
                FormScheme::failGate(w);
                return false;
            }
            applyItem(w, QString::fromLatin1(name), item, extras);
            style(item);
            w->setVisible(item.show);
            return true;
        };
        build(bDlgIcon, "bDlgIcon", 0, [&](const UiItemStruct& i) { bDlgIcon->setStyleSheet(iconStyle(i, images)); });
        build(DlgName, "DlgName", FontText, [&](const UiItemStruct& i) { DlgName->setStyleSheet(textStyle(i)); });
        if (build(topSettingItemView, "topSettingItemView", Margins,
                  [&](const UiItemStruct& i) { topSettingItemView->setStyleSheet(menuBarStyle(i)); })) {
            build(SettingState, "SettingState", FontText,
                  [&](const UiItemStruct& i) { SettingState->setStyleSheet(textStyle(i)); });
            build(bDevice, "bDevice", Margins | FontText, [&](const UiItemStruct& i) {
                bDevice->setCheckable(true);
                bDevice->setChecked(false);
                bDevice->setStyleSheet(menuButtonStyle(i, true));
            });
            build(bOrvilo, "bOrvilo", Margins | FontText, [&](const UiItemStruct& i) {
                bOrvilo->setCheckable(true);
                // Matches the menu that the SettingView constructor starts with. setChecked does
                // not emit clicked, the signal the menu slots listen to, so this does not rebuild
                // the tree.
                bOrvilo->setChecked(true);
                bOrvilo->setStyleSheet(menuButtonStyle(i, false));
            });
        } else {
            failAll({SettingState, bDevice, bOrvilo});
        }
        if (build(SettingItemView, "SettingItemView", Margins, [&](const UiItemStruct& i) {
                SettingItemView->setStyleSheet(QStringLiteral("background-color: ") + i.color[S::Default]
                                               + QStringLiteral(";"));
            })) {
            build(trSettingItemTree, "trSettingItemTree", FontOnly | MaxOnly, [&](const UiItemStruct& i) {
                trSettingItemTree->setColumnCount(1);
                trSettingItemTree->setFocusPolicy(Qt::NoFocus);
                trSettingItemTree->setHeaderHidden(true);
                // Stops the user from collapsing a root; refreshTree can still open it from code
                // with setExpanded.
                trSettingItemTree->setItemsExpandable(false);
                trSettingItemTree->setStyleSheet(treeStyle(i, images));
            });
        } else {
            FormScheme::failGate(trSettingItemTree);
        }
        build(devider, "devider", 0, [&](const UiItemStruct& i) { devider->setStyleSheet(deviderStyle(i, images)); });
        const UiItemStruct area = element("context");
        // The page area is gated by passesShow instead of passesEnable, so visibility is already
        // decided here and is simply set to true.
        if (FormScheme::passesShow(area)) {
            applyItem(context, QStringLiteral("context"), area, 0);
            context->setStyleSheet(contextStyle(area));
            context->setVisible(true);
        } else {
            FormScheme::failGate(context);
        }
        build(bClose, "bClose", 0, [&](const UiItemStruct& i) { bClose->setStyleSheet(closeStyle(i, images)); });
    } else {
        failAll({topWidget, bDlgIcon, DlgName, topSettingItemView, SettingState, bDevice, bOrvilo, SettingItemView,
                 trSettingItemTree, devider, context, bClose});
    }

    const struct
    {
        QPushButton* button;
        const char* name;
    } buttons[] = {{bDefault, "bDefault"}, {bOk, "bOk"}, {bCancel, "bCancel"}};
    // These three sit directly in centralWidget, so they are built even when topWidget failed its
    // gate.
    for (const auto& b : buttons) {
        const UiItemStruct item = element(b.name);
        if (!FormScheme::passesEnable(item)) {
            FormScheme::failGate(b.button);
            continue;
        }
        applyItem(b.button, QString::fromLatin1(b.name), item, FontText);
        // Only bDefault has images in its look; the other two share okStyle.
        b.button->setStyleSheet(b.button == bDefault ? defaultStyle(item, images) : okStyle(item));
        b.button->setVisible(item.show);
    }
}

// Translates the text from the description and not the one on the widget, so repeated calls, one
// for each refreshTree, do not try to translate an already translated caption. SettingState is
// left out because its text belongs to onStateLabelChange.
void SettingViewForm::retranslateUi()
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    const QString form = QString::fromLatin1(kFormName);
    auto caption = [&](const char* name) {
        return FormScheme::translate(form, reader.parseData(QString::fromLatin1(name)).text);
    };
    // Widgets that are disabled, themselves or through a parent, keep the text they have.
    if (DlgName->isEnabled())
        DlgName->setText(caption("DlgName"));
    const struct
    {
        QPushButton* button;
        const char* name;
    } buttons[] = {{bDefault, "bDefault"}, {bOrvilo, "bOrvilo"}, {bOk, "bOk"}, {bCancel, "bCancel"}};
    for (const auto& b : buttons)
        if (b.button->isEnabled())
            b.button->setText(caption(b.name));
    // The device button is disabled without a card, and still named.
    bDevice->setText(caption("bDevice"));
}
