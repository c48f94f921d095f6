#pragma once

// Answers every message box the recording list opens and notes its text,
// so that a test goes on past the list's modal messages: OK for a
// message, `answer` (Yes unless set) for a question.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class MessageCatcher
{
public:
    MessageCatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // A property, not the address: the list's boxes live on
                // the stack, and the next one may sit where this one did.
                if (box && box->isVisible() && !box->property("answered").toBool()) {
                    box->setProperty("answered", true);
                    QAbstractButton* ok = box->button(QMessageBox::Ok);
                    if (ok) {
                        texts << box->text();
                        ok->click();
                    } else {
                        questions << box->text();
                        titles << box->windowTitle();
                        box->button(answer)->click();
                    }
                }
            }
        });
        m_timer.start(5);
    }

    QStringList texts;
    QStringList questions;
    QStringList titles;
    QMessageBox::StandardButton answer = QMessageBox::Yes;

private:
    QTimer m_timer;
};
