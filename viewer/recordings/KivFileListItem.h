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

    // Whether the file named by the path is a recording the list takes:
    // ".avi" names of the one- or two-number pattern, ".mp4" names of the
    // one-number pattern, with at least four "_" fields.  Uses no state.
    static bool checkFileExpression(const QString& path);
    // The FileType of a name, from its third "_" field; None when that is
    // no known code or the name has fewer than three fields.
    static int getFileType(const QString& fileName);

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
