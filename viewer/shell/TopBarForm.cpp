/*
 * Dresses the title bar's widgets from the bar's UI description. The widgets must already exist,
 * since only the layout of the button strip is created here. A single reader fetches one element
 * after another, and each that passes the enable gate gives its box, style and visibility to the
 * matching widget; the others go to FormScheme::failGate. A failed panel or strip ends the run
 * early, while a failed logo, file name or single button leaves the rest to be built.
 */
#include "TopBarForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace {

namespace S = UiItemState;

// The limits are set after the geometry and win over it, because Qt resizes a widget that falls
// outside them: a size of 20 with a minimum of 30 ends up 30 wide.
void applyBox(QWidget* w, const UiItemStruct& item)
{
    w->setGeometry(QRect(item.position, item.size));
    w->setMinimumSize(item.minimum);
    w->setMaximumSize(item.maximum);
}

}  // namespace

void TopBarForm::setupUi(QWidget* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));
    // A reference into the reader, valid only while the reader lives.
    const QString& images = reader.imagePath;

    const UiItemStruct panel = reader.parseData(QStringLiteral("centralWidget"));
    if (!FormScheme::passesEnable(panel)) {
        // Nothing else of the bar is read: an empty, hidden bar whose parts
        // keep their constructed state.
        FormScheme::failGate(centralWidget);
        QMetaObject::connectSlotsByName(owner);
        return;
    }
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    applyBox(centralWidget, panel);
    centralWidget->setContentsMargins(panel.margin);
    centralWidget->setVisible(panel.show);
    centralWidget->setStyleSheet(StyleTemplate::borderedPanel(panel, images, true));

    const UiItemStruct logoItem = reader.parseData(QStringLiteral("logo"));
    if (FormScheme::passesEnable(logoItem)) {
        logo->setObjectName(QStringLiteral("topLogo"));
        applyBox(logo, logoItem);
        logo->setVisible(logoItem.show);
        logo->setStyleSheet(QStringLiteral("border: none; border-image: none; background: ")
                            + logoItem.color[S::Default] + QStringLiteral("; image: ")
                            + FormScheme::imageUrl(images, logoItem.image[S::Default])
                            + QStringLiteral(";"));
    } else {
        FormScheme::failGate(logo);
    }

    const UiItemStruct nameItem = reader.parseData(QStringLiteral("fileName"));
    if (FormScheme::passesEnable(nameItem)) {
        fileName->setObjectName(QStringLiteral("fileName"));
        applyBox(fileName, nameItem);
        fileName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        fileName->setText(nameItem.text);
        fileName->setFont(nameItem.font);
        fileName->setVisible(nameItem.show);
        fileName->setStyleSheet(StyleTemplate::plainLabel(nameItem));
    } else {
        FormScheme::failGate(fileName);
    }

    const UiItemStruct strip = reader.parseData(QStringLiteral("wIcon"));
    // Without the strip no button is read or named, and iconLayout stays null.
    if (!FormScheme::passesEnable(strip)) {
        FormScheme::failGate(wIcon);
        QMetaObject::connectSlotsByName(owner);
        return;
    }
    wIcon->setObjectName(QStringLiteral("wIcon"));
    applyBox(wIcon, strip);
    wIcon->setContentsMargins(strip.margin);
    wIcon->setVisible(strip.show);
    // The QWidget selector also matches the buttons once they sit inside the strip; where both set
    // a property, a button's own sheet takes precedence.
    wIcon->setStyleSheet(QStringLiteral("QWidget{border: none; border-image: ")
                         + FormScheme::imageUrl(images, strip.image[S::Default])
                         + QStringLiteral("; background: ") + strip.color[S::Default]
                         + QStringLiteral("; image: ")
                         + FormScheme::imageUrl(images, strip.image[S::Default]) + QStringLiteral(";}"));
    iconLayout = new QHBoxLayout(wIcon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(0);

    // Layout order: always on top, full screen, minimise, maximise, close.
    const struct { const char* name; QPushButton* button; } buttons[] = {
        {"b_fixScreen", b_fixScreen},         {"b_fullScreen", b_fullScreen},
        {"b_minimalScreen", b_minimalScreen}, {"b_maximalScreen", b_maximalScreen},
        {"b_closeScreen", b_closeScreen},
    };
    // One string serves as both the element's key in the description and the button's object name.
    for (const auto& entry : buttons) {
        const QString name = QString::fromLatin1(entry.name);
        const UiItemStruct item = reader.parseData(name);
        if (!FormScheme::passesEnable(item)) {
            FormScheme::failGate(entry.button);
            continue;
        }
        entry.button->setObjectName(name);
        applyBox(entry.button, item);
        entry.button->setVisible(item.show);
        entry.button->setStyleSheet(StyleTemplate::iconButtonHover(item, images));
        // Only buttons that passed the gate enter the layout, so the others leave no gap: with
        // b_fullScreen disabled, b_minimalScreen directly follows b_fixScreen.
        iconLayout->addWidget(entry.button);
    }
    // Qt matches slots against the children's object names here, so this has to come after the
    // names are set.
    QMetaObject::connectSlotsByName(owner);
}
