/*
 * Names, sizes and styles the wait dialog's existing panel and label from the description, and
 * centres the label in a layout created here. Both elements go through the show gate rather than
 * the enable gate, and the label is read only when its panel has passed.
 */
#include "WaitAlertViewForm.h"

#include "FormScheme.h"
#include "JsonToUi.h"
#include "StyleTemplate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>

void WaitAlertViewForm::setupUi(QDialog* owner)
{
    JsonToUi reader;
    reader.openFile(QString::fromLatin1(kFormName));

    const UiItemStruct panel = reader.parseData(QStringLiteral("centralWidget"));
    // An element without a "show" key fails here, since show starts as false.
    if (FormScheme::passesShow(panel)) {
        centralWidget->setObjectName(QStringLiteral("wcentralWidget"));
        centralWidget->setGeometry(QRect(panel.position, panel.size));
        centralWidget->setFixedSize(panel.size);
        centralWidget->setContentsMargins(panel.margin);
        centralWidget->setVisible(panel.show);
        horizontalLayout = new QHBoxLayout(centralWidget);
        horizontalLayout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

        const UiItemStruct label = reader.parseData(QStringLiteral("warning"));
        if (FormScheme::passesShow(label)) {
            warning->setObjectName(QStringLiteral("warning"));
            warning->setFont(label.font);
            warning->setText(label.text);
            warning->setFixedSize(label.size);
            warning->setContentsMargins(label.margin);
            warning->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            warning->setStyleSheet(StyleTemplate::marginLabel(label, reader.imagePath));
            warning->setVisible(label.show);
            horizontalLayout->addWidget(warning, 0, Qt::AlignHCenter | Qt::AlignVCenter);
        } else {
            FormScheme::failGate(warning);
        }
    } else {
        // The label's element is never read on this path, so the label is gated here as well, and
        // horizontalLayout stays null.
        FormScheme::failGate(centralWidget);
        FormScheme::failGate(warning);
    }

    QMetaObject::connectSlotsByName(owner);
}
