#pragma once

// Picks the named entry of the next context menu the recording list opens
// (its menu runs modally), or closes it unchosen when there is no such
// entry; notes the entries it saw.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>

class MenuDriver
{
public:
    explicit MenuDriver(QString entry)
        : m_entry(std::move(entry))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu->property("driven").toBool())
                return;
            menu->setProperty("driven", true);
            const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
            if (!dir.isEmpty())
                menu->grab().save(dir + QStringLiteral("/recording-list-menu.png"));
            texts.clear();
            for (QAction* action : menu->actions())
                texts << action->text();
            for (QAction* action : menu->actions())
                if (action->text() == m_entry) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QString m_entry;
    QTimer m_timer;
};
