#pragma once

// The window the list-and-controller suites share: three scene widgets the
// engine draws into, the recording list beside them, and the controller,
// shown and exposed on the suite's X server.  The controller's surfaces
// follow its channel count as the main window's wiring sets them.

#include "KivFileListItem.h"
#include "PlayerInterface.h"

#include <QTest>
#include <QWidget>

#include <memory>

struct ListPlayerWindow
{
    // False when the window was not exposed.
    bool open(const QString& title)
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        window->setGeometry(0, 0, 1000, 860);
        for (int i = 0; i < 3; ++i) {
            scenes[i] = new QWidget(window.get());
            scenes[i]->setGeometry(10, 10 + 280 * i, 480, 270);
        }
        list = new KivFileListItem(window.get());
        list->setGeometry(500, 10, 400, 500);
        // As the main window wires the list's play times.
        QObject::connect(list, &KivFileListItem::onSendFinishReadFileTime, list,
                         &KivFileListItem::onFinishReadFileTime);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        ctrl = new PlayerInterface(window.get());
        QObject::connect(ctrl, &PlayerInterface::onSendShowWindow, ctrl, [this](int) {
            ctrl->setMainScreen(scenes[0]);
            ctrl->setSub1Screen(scenes[1]);
            ctrl->setSub2Screen(scenes[2]);
        });
        return true;
    }

    std::unique_ptr<QWidget> window;
    QWidget* scenes[3] = {};
    KivFileListItem* list = nullptr;
    PlayerInterface* ctrl = nullptr;
};
