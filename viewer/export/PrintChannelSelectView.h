#pragma once

#include "PrintView.h"
#include "TitleBarDrag.h"

#include <QDialog>
#include <QPointer>

class PrintChannelSelectViewForm;
class QImage;
class QShowEvent;

// The print channel choice: one box per channel of the open recording that
// has a picture, all ticked at first.  OK hands the ticked channels, the map and the channel
// pictures to the print dialog, runs it and closes when it has ended;
// Cancel, the close button and Escape close at once.  It always ends
// Rejected.
//
// The opener (the main window's print command) captures the pictures,
// creates the dialog with its window as parent, calls setImage with an
// array of six pictures (the map, then channels 1 to 5) that it keeps until
// exec() returns, runs exec(), and releases the dialog with deleteLater on
// finished(int).  The print dialog belongs to this dialog alone.
class PrintChannelSelectView : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kChannels = 5;

    explicit PrintChannelSelectView(QWidget* parent);
    ~PrintChannelSelectView() override;

    // pictures[0] the map, pictures[1..5] channels 1 to 5; not copied here.
    void setImage(QImage* pictures);

    const PrintChannelSelectViewForm& form() const { return *ui; }
    // The print dialog while this dialog lives, once OK has opened one.
    PrintView* printView() const { return m_printView; }

signals:
    // Relay of the print dialog's end; disconnected before it fires.
    void finishedPrintView(int result);

public slots:
    void onShowPrintView();
    void onFinishPrintView();
    void retranslateUi();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool offered(int channel) const;

    TitleBarDrag m_drag{"PrintChannelSelectView"};
    PrintChannelSelectViewForm* ui;
    QImage* m_pictures = nullptr;
    QPointer<PrintView> m_printView;
    // Read by the print dialog for its whole run.
    bool m_channelShow[kChannels] = {};
};
