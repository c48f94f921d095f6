#pragma once

#include "ReportPage.h"
#include "TitleBarDrag.h"

#include <QDialog>
#include <QImage>
#include <QString>

class PrintViewForm;
class QPrinter;

// The print dialog: the report page of the current recording as a preview,
// a memo the user applies to it, and printing on the printer chosen in the
// system print dialog.  The channel choice creates it, hands it the chosen
// channels, the map and the channel pictures (setChannelShow, setMapImage,
// setSceneImage, in this order) and runs it with exec().  It closes after a
// page has been printed; a printer that cannot be started is reported and
// the dialog stays open.
class PrintView : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kChannels = ReportLayout::kPictures;

    explicit PrintView(QWidget* parent);
    ~PrintView() override;

    // Flag k: recording channel k + 1 goes on the page.  Empties the memo.
    void setChannelShow(bool* flags);
    void setMapImage(QImage map);
    // frames[k] is the picture of recording channel k + 1; the flagged ones
    // are taken in channel order.
    void setSceneImage(QImage* frames);

    // Paints the page variant on a painter begun on printer, as a print run
    // does after the system print dialog.  False when the printer could not
    // be started or did not finish the page.
    bool printOn(QPrinter* printer);

    const PrintViewForm& form() const { return *ui; }
    int count() const { return sceneCount; }
    const QString& printedMemo() const { return memo; }
    const QImage& scene(int k) const { return sceneImage[k]; }

public slots:
    void onWriteMemo();
    void onPrint();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TitleBarDrag m_drag{"PrintView"};
    PrintViewForm* ui;
    bool channelShow[kChannels] = {};
    QString memo;
    QImage mapImage;
    QImage sceneImage[kChannels];
    int sceneCount = 0;
};
