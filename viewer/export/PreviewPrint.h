#pragma once

#include "ReportPage.h"

#include <QImage>
#include <QString>
#include <QWidget>

// The report page on screen, inside the print dialog: the chosen channels'
// pictures, the map, the recording's texts and the applied memo, painted
// afresh on every repaint.  The texts of the recording are read at paint
// time; the pictures and the memo change only through the setters, which
// do not repaint.
class PreviewPrint : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPrint(QWidget* parent);
    ~PreviewPrint() override;

    // Empties every slot and the memo, then takes the first count pictures.
    void setSceneData(int count, QImage* pictures);
    void setMapData(QImage map);
    // Stores the memo wrapped.
    void setMemo(QString memo);

    const QImage& scene(int slot) const { return sceneImage[slot]; }
    const QImage& map() const { return mapImage; }
    const QString& wrappedMemo() const { return memo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage sceneImage[ReportLayout::kPictures];  // print order; null: empty slot
    QImage mapImage;
    QString memo;
};
