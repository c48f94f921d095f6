// The control bar's widget tree and its form from the UI description
// "ControlView": object names, geometry, style sheets and layouts.
#include "PlayControlView.h"

#include "ChartView.h"
#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "KivPlayButton.h"
#include "KivPlaySlider.h"
#include "KivVolumeProgressBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

namespace S = UiItemState;

// Every image address below is put between these quotes, so a path with a space or a parenthesis
// in it still parses as one url() argument.
const QString kQ = QStringLiteral("\"");

// Joins folder and image with nothing between them, so the separator has to come from one of the
// two strings: folder "img/" and image "a.png" give url("img/a.png"). Neither part is escaped or
// tested for being empty.
QString url(const JsonToUi& reader, const QString& image)
{
    return QStringLiteral("url(") + kQ + reader.imagePath + image + kQ + QStringLiteral(")");
}

// Filler between style sheet rules. The parser ignores blanks there, so the differing counts
// change the text of a sheet but not the look.
QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Order matters for the final size: the geometry is set first, then the limits, and Qt resizes a
// widget that falls outside new limits. A size of 100x30 with a maximum of 80x30 ends up 80 wide.
// Once a layout manages the widget, the layout decides its position and size, while the limits and
// contents margins stay in force.
void applyBox(QWidget* widget, const UiItemStruct& item)
{
    widget->setGeometry(QRect(item.position, item.size));
    widget->setMinimumSize(item.minimum);
    widget->setMaximumSize(item.maximum);
    widget->setContentsMargins(item.margin);
}

// The declarations carry no selector, so Qt applies them to the container and also to the widgets
// inside it. A child escapes them through its own style sheet, which wins over an inherited one; a
// child given no sheet still receives this border and background.
QString containerSheet(const JsonToUi& reader, const UiItemStruct& item)
{
    return QStringLiteral("border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
           + url(reader, item.image[S::Default]) + QStringLiteral("; background: ") + item.color[S::Default]
           + QStringLiteral(";");
}

// The Hover slots of the entry supply the checked look here, not a mouse-over look. No :hover rule
// is written, so pointing at the button changes nothing in this sheet.
QString soundSheet(const JsonToUi& reader, const UiItemStruct& item)
{
    return QStringLiteral("QPushButton {border: ") + item.border[S::Default] + QStringLiteral(";background-color: ")
           + item.color[S::Default] + QStringLiteral(";image: ") + url(reader, item.image[S::Default])
           + QStringLiteral(";}QPushButton:checked {border: ") + item.border[S::Hover]
           + QStringLiteral(";background-color: ") + item.color[S::Hover] + QStringLiteral(";image: ")
           + url(reader, item.image[S::Hover]) + QStringLiteral(";}");
}

// Rule order decides the look when several states hold at once. While the mouse presses the
// button, :hover and :pressed both match with equal weight, and the later rule wins, so :pressed
// has to stay last. The Select slots feed that pressed look.
QString unitSheet(const UiItemStruct& item)
{
    return QStringLiteral("QPushButton{border: ") + item.border[S::Default] + QStringLiteral("; color: ")
           + item.textColor[S::Default] + QStringLiteral("; background: ") + item.color[S::Default]
           + QStringLiteral("; }") + spaces(41) + QStringLiteral("QPushButton:hover{border: ") + item.border[S::Hover]
           + QStringLiteral("; color: ") + item.textColor[S::Hover] + QStringLiteral("; background: ")
           + item.color[S::Hover] + QStringLiteral("; }") + spaces(41) + QStringLiteral("QPushButton:pressed{border:")
           + item.border[S::Select] + QStringLiteral("; color: ") + item.textColor[S::Select]
           + QStringLiteral("; background: ") + item.color[S::Select] + QStringLiteral("; }") + spaces(25);
}

// bCapture and bDelete (pressed look) and bFlip (checked look).
QString iconButtonSheet(const JsonToUi& reader, const UiItemStruct& item, const QString& selectState)
{
    // The selectState argument is pasted in as a pseudo-state name, so it has to be one Qt knows,
    // such as "pressed" or "checked". Its rule comes after :hover, so a checked button under the
    // mouse keeps the Select image instead of falling back to the Hover one.
    return QStringLiteral("QPushButton{border: ") + item.border[S::Default] + QStringLiteral("; image: ")
           + url(reader, item.image[S::Default]) + QStringLiteral("; background: ") + item.color[S::Default]
           + QStringLiteral("; }") + spaces(33) + QStringLiteral("QPushButton:hover{border: ") + item.border[S::Hover]
           + QStringLiteral("; image: ") + url(reader, item.image[S::Hover]) + QStringLiteral("; background: ")
           + item.color[S::Hover] + QStringLiteral("; }") + spaces(33) + QStringLiteral("QPushButton:") + selectState
           + QStringLiteral("{border:") + item.border[S::Select] + QStringLiteral("; image: ")
           + url(reader, item.image[S::Select]) + QStringLiteral("; background: ") + item.color[S::Select]
           + QStringLiteral("; }") + spaces(25);
}

// The Select slots go to :checked, placed last so that the current speed stays marked even under
// the mouse. The gap argument sets just the number of blanks between rules.
QString speedSheet(const UiItemStruct& item, int gap)
{
    return QStringLiteral("QPushButton{border: ") + item.border[S::Default] + QStringLiteral("; background: ")
           + item.color[S::Default] + QStringLiteral("; color: ") + item.textColor[S::Default] + QStringLiteral(";}")
           + spaces(gap) + QStringLiteral("QPushButton:hover{border: ") + item.border[S::Hover]
           + QStringLiteral("; background: ") + item.color[S::Hover] + QStringLiteral("; color: ")
           + item.textColor[S::Hover] + QStringLiteral(";}") + spaces(gap) + QStringLiteral("QPushButton:checked{border:")
           + item.border[S::Select] + QStringLiteral("; background: ") + item.color[S::Select]
           + QStringLiteral("; color: ") + item.textColor[S::Select] + QStringLiteral(";}") + spaces(25);
}

// Unlike speedSheet, the checked rule sets nothing but the text colour. A checked button therefore
// keeps the Default border and background, or the Hover ones while the mouse is over it.
QString defaultSpeedSheet(const UiItemStruct& item)
{
    return QStringLiteral("QPushButton{border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
           + item.image[S::Default] + QStringLiteral("; background: ") + item.color[S::Default]
           + QStringLiteral("; color: ") + item.textColor[S::Default] + QStringLiteral(";}") + spaces(33)
           + QStringLiteral("QPushButton:hover{border: ") + item.border[S::Hover] + QStringLiteral("; border-image: ")
           + item.image[S::Default] + QStringLiteral("; background: ") + item.color[S::Hover]
           + QStringLiteral("; color: ") + item.textColor[S::Hover] + QStringLiteral(";}") + spaces(33)
           + QStringLiteral("QPushButton:checked{color: ") + item.textColor[S::Select] + QStringLiteral(";}")
           + spaces(25);
}

// The margins' left value is also written into the sheet, in addition to the contents margins
// applyBox sets. The first flag changes one blank in the text and has no effect on the look.
QString dividerSheet(const JsonToUi& reader, const UiItemStruct& item, bool first)
{
    return QStringLiteral("margin-left: ") + QString::number(item.margin.left())
           + (first ? QStringLiteral("; border: ") : QStringLiteral(";border: ")) + item.border[S::Default]
           + QStringLiteral("; image: ") + url(reader, item.image[S::Default]) + QStringLiteral("; background: ")
           + item.color[S::Default] + QStringLiteral("; color: ") + item.textColor[S::Default] + QStringLiteral(";");
}

// The first flag again affects a single blank. Qt style sheets honour text-align for push buttons
// and progress bars, not for labels, so setupUi also centres the text through setAlignment.
QString timeSheet(const JsonToUi& reader, const UiItemStruct& item, bool first)
{
    return QStringLiteral("border: ") + item.border[S::Default] + QStringLiteral("; border-image: ")
           + url(reader, item.image[S::Default]) + QStringLiteral("; background: ") + item.color[S::Default]
           + QStringLiteral("; color: ") + item.textColor[S::Default]
           + (first ? QStringLiteral("; text-align: center;") : QStringLiteral(";text-align: center;"));
}

}  // namespace

// Has to run once, before setupUi, which dereferences these pointers without a check; until then
// they are null. Each widget is created even if its entry later fails the gate, so the members
// stay valid for other code. Qt parents own and delete them. A second call would overwrite the
// pointers and leave the first set alive under this view.
void PlayControlView::Initialize()
{
    DBG::OutputDebug("PlayControlView::Initialize");
    centralWidget = new QWidget(this);
    row1Widget = new QWidget(centralWidget);
    row2Widget = new QWidget(centralWidget);
    row1Col1Widget = new QWidget(row1Widget);
    row1Col2Widget = new QWidget(row1Widget);
    row1Col3Widget = new QWidget(row1Widget);
    bSound = new QPushButton(row1Col1Widget);
    bVolumeBar = new KivVolumeProgressBar(Qt::Horizontal, row1Col1Widget);
    previous = new KivPlayButton(row1Col2Widget);
    rewind = new KivPlayButton(row1Col2Widget);
    play = new KivPlayButton(row1Col2Widget);
    forward = new KivPlayButton(row1Col2Widget);
    next = new KivPlayButton(row1Col2Widget);
    bUnit = new QPushButton(row1Col3Widget);
    bCapture = new QPushButton(row1Col3Widget);
    bDelete = new QPushButton(row1Col3Widget);
    bFlip = new QPushButton(row1Col3Widget);
    bHalfSpeed = new QPushButton(row1Col3Widget);
    bDefaultSpeed = new QPushButton(row1Col3Widget);
    bDefHalfSpeed = new QPushButton(row1Col3Widget);
    bDoubleSpeed = new QPushButton(row1Col3Widget);
    deviderSpeed1 = new QLabel(row1Col3Widget);
    deviderSpeed2 = new QLabel(row1Col3Widget);
    deviderSpeed3 = new QLabel(row1Col3Widget);
    playTime = new QLabel(row2Widget);
    dividerTime = new QLabel(row2Widget);
    totalTime = new QLabel(row2Widget);
    playBar = new KivPlaySlider(Qt::Horizontal, row2Widget);
    chartView = new ChartView(centralWidget);
    // The keyboard reaches the bar through the main window's shortcuts,
    // which call the same slots as the clicks; a focused button would take
    // Space for itself and toggle a speed mark without changing the speed.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             bSound, previous, rewind, play, forward, next, bUnit, bCapture, bDelete, bFlip, bHalfSpeed,
             bDefaultSpeed, bDefHalfSpeed, bDoubleSpeed, playBar})
        widget->setFocusPolicy(Qt::NoFocus);
}

// Applies the entries from the outside in: a container whose entry fails is skipped together with
// its children's entries. Meant for one call after Initialize, since Qt allows a widget a single
// layout and a second pass would try to install new ones.
void PlayControlView::setupUi()
{
    DBG::OutputDebug("PlayControlView::setupUi");
    JsonToUi reader;
    reader.openFile(QStringLiteral("ControlView"));
    const auto entry = [&reader](const char* name) { return reader.parseData(QString::fromLatin1(name)); };
    // Names, geometry and visibility of an element that applied.
    const auto place = [](QWidget* widget, const char* name, const UiItemStruct& item) {
        // An object name is given here after the gate has been passed, so for the speed buttons a
        // non-empty name later serves as the sign that the entry was applied.
        widget->setObjectName(QString::fromLatin1(name));
        applyBox(widget, item);
    };

    const UiItemStruct central = entry("centralWidget");
    // The root gate ends the whole form. No layouts are made and no child gets its name, sheet or
    // event filter, though the widgets from Initialize still exist.
    if (!FormScheme::passesEnable(central)) {
        FormScheme::failGate(centralWidget);
        return;
    }
    place(centralWidget, "centralWidget", central);
    centralWidget->setStyleSheet(containerSheet(reader, central));
    // Showing a child does not force it onto the screen; it appears once its ancestors are
    // visible. Hiding it explicitly makes its layout leave it out and give its space to the
    // others.
    centralWidget->setVisible(central.show);
    auto* column = new QVBoxLayout(centralWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Keeps the rows packed at the top at their preferred heights, where spare height would
    // otherwise be spread among them.
    column->setAlignment(Qt::AlignTop);

    const UiItemStruct row1 = entry("row1Widget");
    if (FormScheme::passesShow(row1)) {
        // The first row keeps no object name, whatever its entry says.
        applyBox(row1Widget, row1);
        row1Widget->setStyleSheet(containerSheet(reader, row1));
        row1Widget->setVisible(row1.show);
        column->addWidget(row1Widget, 0);
        // The grid keeps the style's default margins and spacing, while the boxes inside its three
        // cells set their own margins to zero.
        auto* grid = new QGridLayout(row1Widget);

        const UiItemStruct col1 = entry("row1Col1Widget");
        if (FormScheme::passesShow(col1)) {
            place(row1Col1Widget, "row1Col1Widget", col1);
            row1Col1Widget->setStyleSheet(containerSheet(reader, col1));
            row1Col1Widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row1Col1Widget->setVisible(col1.show);
            // With an alignment given, the widget keeps its preferred size within the cell instead
            // of filling it. The three groups thus sit left, centre and right in columns 0, 1 and
            // 2.
            grid->addWidget(row1Col1Widget, 0, 0, Qt::AlignLeft);
            auto* box = new QHBoxLayout(row1Col1Widget);
            // Clears the layout's margins alone. The widget's contents margins from applyBox are
            // separate and still inset the children.
            box->setContentsMargins(0, 0, 0, 0);

            const UiItemStruct sound = entry("bSound");
            if (FormScheme::passesEnable(sound)) {
                place(bSound, "bSound", sound);
                // Without this the button could never become checked, and the :checked half of
                // soundSheet would never match.
                bSound->setCheckable(true);
                bSound->setStyleSheet(soundSheet(reader, sound));
                bSound->setVisible(sound.show);
                box->addWidget(bSound, 1);
            } else {
                FormScheme::failGate(bSound);
            }
            const UiItemStruct volume = entry("bVolumeBar");
            if (FormScheme::passesEnable(volume)) {
                place(bVolumeBar, "bVolumeBar", volume);
                bVolumeBar->setMaximum(100);
                bVolumeBar->setVisible(volume.show);
                // Stretch 2 against the 1 of bSound: the bar is offered two thirds of the width,
                // 80 and 40 of 120 pixels, as far as the minimum and maximum sizes permit.
                box->addWidget(bVolumeBar, 2);
            } else {
                FormScheme::failGate(bVolumeBar);
            }
        }

        const UiItemStruct col2 = entry("row1Col2Widget");
        if (FormScheme::passesShow(col2)) {
            place(row1Col2Widget, "row1Col2Widget", col2);
            row1Col2Widget->setStyleSheet(containerSheet(reader, col2));
            row1Col2Widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row1Col2Widget->setVisible(col2.show);
            grid->addWidget(row1Col2Widget, 0, 1, Qt::AlignCenter);
            auto* box = new QHBoxLayout(row1Col2Widget);
            box->setContentsMargins(0, 0, 0, 0);
            box->setAlignment(Qt::AlignCenter);
            const std::pair<KivPlayButton*, const char*> buttons[] = {
                {previous, "previous"}, {rewind, "rewind"}, {play, "play"}, {forward, "forward"}, {next, "next"}};
            for (const auto& [button, name] : buttons) {
                const UiItemStruct item = entry(name);
                if (FormScheme::passesShow(item)) {
                    place(button, name, item);
                    if (button == play)
                        button->setCheckable(true);
                    // Called after the name, geometry and checkable state are set, so those values
                    // are already in place when the button updates itself.
                    button->updateUi();
                    // The qualified call bypasses virtual dispatch and runs QWidget's own
                    // setVisible, even if the button class overrides it.
                    button->QWidget::setVisible(item.show);
                    box->addWidget(button, 1);
                } else {
                    // The button is hidden and also disabled, because a hidden but enabled button
                    // would still answer a click() made from code. It joins no layout and so
                    // leaves no gap between its neighbours.
                    button->hide();
                    button->setEnabled(false);
                }
            }
        }

        const UiItemStruct col3 = entry("row1Col3Widget");
        if (FormScheme::passesShow(col3)) {
            place(row1Col3Widget, "row1Col3Widget", col3);
            row1Col3Widget->setStyleSheet(containerSheet(reader, col3));
            row1Col3Widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            row1Col3Widget->setVisible(col3.show);
            grid->addWidget(row1Col3Widget, 0, 2, Qt::AlignRight);
            auto* box = new QHBoxLayout(row1Col3Widget);
            box->setContentsMargins(0, 0, 0, 0);

            // Shared path for the plain buttons of this column. The sheet is passed as a function
            // since it needs the entry, which is read in here. A failed gate returns before place,
            // leaving the button unnamed and outside the layout. Without captioned, the entry's
            // text and font are ignored, as for the icon buttons.
            const auto button = [&](QPushButton* widget, const char* name, int stretch,
                                    const std::function<QString(const UiItemStruct&)>& sheet, bool checkable,
                                    bool captioned) {
                const UiItemStruct item = entry(name);
                if (!FormScheme::passesEnable(item)) {
                    FormScheme::failGate(widget);
                    return;
                }
                place(widget, name, item);
                widget->setCheckable(checkable);
                if (captioned) {
                    widget->setFont(item.font);
                    widget->setText(item.text);
                }
                widget->setStyleSheet(sheet(item));
                widget->setVisible(item.show);
                box->addWidget(widget, stretch);
            };
            const auto divider = [&](QLabel* label, const char* name, bool first) {
                const UiItemStruct item = entry(name);
                if (!FormScheme::passesEnable(item)) {
                    FormScheme::failGate(label);
                    return;
                }
                place(label, name, item);
                label->setStyleSheet(dividerSheet(reader, item, first));
                label->setVisible(item.show);
                box->addWidget(label, 132);
            };
            // The returned function copies select, because the argument is a temporary that is
            // gone by the time the sheet is built. The reader can be held by reference, as it
            // lives until setupUi ends.
            const auto icons = [&reader](const QString& select) {
                return [&reader, select](const UiItemStruct& item) { return iconButtonSheet(reader, item, select); };
            };
            // The order of these calls is the order from left to right. Four buttons have stretch
            // 1, while the four speeds and three dividers have 132 each, together 924 of 928, so
            // nearly all spare width goes to the speed group within the size limits.
            button(bUnit, "bUnit", 1, unitSheet, false, true);
            button(bCapture, "bCapture", 1, icons(QStringLiteral("pressed")), false, false);
            button(bDelete, "bDelete", 1, icons(QStringLiteral("pressed")), false, false);
            button(bFlip, "bFlip", 1, icons(QStringLiteral("checked")), true, false);
            button(bHalfSpeed, "bHalfSpeed", 132, [](const UiItemStruct& i) { return speedSheet(i, 41); }, true,
                   true);
            divider(deviderSpeed1, "deviderSpeed1", true);
            button(bDefaultSpeed, "bDefaultSpeed", 132, defaultSpeedSheet, true, true);
            divider(deviderSpeed2, "deviderSpeed2", false);
            button(bDefHalfSpeed, "bDefHalfSpeed", 132, [](const UiItemStruct& i) { return speedSheet(i, 33); },
                   true, true);
            divider(deviderSpeed3, "deviderSpeed3", false);
            button(bDoubleSpeed, "bDoubleSpeed", 132, [](const UiItemStruct& i) { return speedSheet(i, 33); }, true,
                   true);
            // The filter lets this view's eventFilter see the events of these buttons before they
            // do. Buttons whose entry failed have no name and are passed over.
            for (QPushButton* speed : {bHalfSpeed, bDefaultSpeed, bDefHalfSpeed, bDoubleSpeed}) {
                if (!speed->objectName().isEmpty())
                    speed->installEventFilter(this);
            }
            // Marks the starting speed. No button group or auto-exclusive mode is set up here, so
            // checking one speed button does not uncheck the others; code that changes the mark
            // has to clear the old one itself.
            if (!bDefaultSpeed->objectName().isEmpty())
                bDefaultSpeed->setChecked(true);
        }
    }

    const UiItemStruct row2 = entry("row2Widget");
    if (FormScheme::passesShow(row2)) {
        place(row2Widget, "row2Widget", row2);
        row2Widget->setStyleSheet(containerSheet(reader, row2));
        row2Widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row2Widget->setVisible(row2.show);
        column->addWidget(row2Widget, 0);
        auto* rows = new QVBoxLayout(row2Widget);
        rows->setSpacing(6);
        // Insets the times and the timeline by 20 pixels on each side: a row 800 wide leaves 760,
        // less any contents margins of the row widget.
        rows->setContentsMargins(20, 0, 20, 0);
        auto* times = new QHBoxLayout;
        // Holds the three time labels together at the left at their preferred widths instead of
        // spreading them across the row.
        times->setAlignment(Qt::AlignLeft);
        times->setContentsMargins(0, 10, 0, 0);
        rows->addLayout(times);
        const std::pair<QLabel*, const char*> labels[] = {
            {playTime, "playTime"}, {dividerTime, "dividerTime"}, {totalTime, "totalTime"}};
        for (const auto& [label, name] : labels) {
            const UiItemStruct item = entry(name);
            if (!FormScheme::passesShow(item)) {
                FormScheme::failGate(label);
                // A failed label drops out alone; the remaining labels and the timeline are still
                // set up.
                continue;
            }
            place(label, name, item);
            label->setText(item.text);
            label->setFont(item.font);
            // This call does the centring; the text-align in the label's sheet does not affect a
            // QLabel.
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(timeSheet(reader, item, label == playTime));
            label->setVisible(item.show);
            times->addWidget(label);
        }
        const UiItemStruct bar = entry("playBar");
        if (FormScheme::passesShow(bar)) {
            place(playBar, "playBar", bar);
            playBar->setVisible(bar.show);
            rows->addWidget(playBar);
        } else {
            FormScheme::failGate(playBar);
        }
    } else {
        // The gate falls on the row as a whole. The entries of its labels and timeline are not
        // read, and those widgets join no layout.
        FormScheme::failGate(row2Widget);
    }

    const UiItemStruct chart = entry("chartView");
    if (FormScheme::passesShow(chart)) {
        place(chartView, "chartView", chart);
        // The chart takes the full width on offer but keeps its preferred height, bounded by the
        // limits from its entry, so extra height in the view does not stretch it.
        chartView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Of the entry's style values, just the default border is used; its colours and images are
        // not passed on here.
        chartView->setStyleSheet(QStringLiteral("border: ") + chart.border[S::Default] + QStringLiteral(";"));
        chartView->setVisible(chart.show);
        column->addWidget(chartView, 0);
    } else {
        FormScheme::failGate(chartView);
    }
}
