#pragma once

#include "UiItemStruct.h"

#include <QString>

#include <initializer_list>
#include <utility>

class JsonToUi;
class QDialog;
class QWidget;

// Image states a tab button's three rules take their raw border image from;
// each dialog with tabs gives its own.
struct DialogTabImages
{
    int normal = UiItemState::Default;
    int hover = UiItemState::Hover;
    int checked = UiItemState::Select;
    bool checkedBorder = false;  // the checked rule also sets border[Select]
};

// What the frameless program dialogs share: the window set-up, the form
// build of one description entry by its widget kind, the style-sheet
// template of every kind, and the text loader.  Each dialog's form lists
// its widgets with a kind and a gate and calls these in its own order and
// nesting.
class DialogFrame
{
public:
    DialogFrame() = delete;

    // The widget kinds of the dialogs; each fixes its build steps and template.
    enum class Kind {
        Panel,
        PicturePanel,
        BackdropPanel,
        PagePanel,
        ClearPanel,
        DialogTitle,
        TextLabel,
        TextBlock,
        PictureTextBlock,
        LogoPicture,
        Divider,
        CloseButton,
        TextButton,
        PictureButton,
        TabButton,
        CheckBox,
        ComboBox,
        MemoBox,
        PathField,
        ChoiceButton,
    };

    // Which flag of an entry decides, with its presence, whether it applies.
    enum class Gate { Show, Enable };
    using TabImages = DialogTabImages;

    // A widget's own steps beyond those of its kind.
    enum Step : unsigned {
        NoStep = 0,
        NoObjectName = 1u << 0,     // the widget keeps an empty object name
        ContentsMargins = 1u << 1,  // the entry's margin as contents margins
        GeometryOnly = 1u << 2,     // no minimum and no maximum size
        SetChecked = 1u << 3,       // checked after the build
        NoFocus = 1u << 4,          // takes no keyboard focus
    };

    // Qt::Dialog | Qt::FramelessWindowHint and nothing else.
    static void setFrameless(QDialog* dialog);

    // The dialog's own entry, applied without a gate: size, minimum and
    // maximum, optionally the margins, and a translucent background.
    static void applyRoot(QDialog* dialog, const UiItemStruct& item, bool contentsMargins);

    // Opens the description of `formName`, names the dialog after it unless
    // it has a name already, and applies the root entry.
    static void openForm(JsonToUi& reader, QDialog* dialog, const char* formName, bool contentsMargins);

    // Reads `entry` and applies it to `widget` when it passes `gate`: object
    // name, geometry, limits, font and entry text where the kind has them,
    // the kind's style sheet and steps, the widget's own steps, then
    // visibility from "show".  A failing entry hides and disables the
    // widget.  Returns whether the entry applied (the caller then reads the
    // entries nested under it).
    static bool applyEntry(JsonToUi& reader, QWidget* widget, const char* entry, Kind kind,
                           Gate gate, unsigned steps = NoStep, const DialogTabImages& tab = DialogTabImages());

    // The kind's style sheet for an entry; imagePath is the reader's image folder.
    static QString styleSheet(Kind kind, const UiItemStruct& item, const QString& imagePath,
                              const DialogTabImages& tab = DialogTabImages());

    // The text loader: reads the form's description again and gives each
    // enabled widget of the list the translation of its entry's text in the
    // form's context; a disabled widget keeps its text.
    static void loadTexts(const QString& formName,
                          std::initializer_list<std::pair<QWidget*, const char*>> widgets);

    // Puts a text on a label, button, check box, radio button or line edit.
    static void setText(QWidget* widget, const QString& text);
};
