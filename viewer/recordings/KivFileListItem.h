#pragma once

#include "KivTableWidget.h"

// The recording list in the right side panel.  Loading, sorting, filtering,
// play order and deletion come with the recording list itself; the main
// window places it, styles it and wires these signals.
class KivFileListItem : public KivTableWidget
{
    Q_OBJECT

public:
    explicit KivFileListItem(QWidget* parent = nullptr);

signals:
    void doubleClickedItem();
    void onSendPause();
    void onSendStop(int reason);
    void onSendHideTypeList();
    void onSendRefreshFilter();
    void onSendThreadStop();
    void onSendLogoSet(bool showLogo);
    void onSetBlockEvent(bool block);
    // Emitted on the list's worker thread when a batch's play times are read.
    void onSendFinishReadFileTime();
};
