#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What the dialog tests on a private X server share: waiting for the
// window to paint, taking what the server shows, and keeping it to look at.
namespace ScreenShots {

// Runs the event loop for ms milliseconds.
void settle(int ms = 150);
// What the X server shows of a widget, taken from the root window.
QImage onScreen(const QWidget* widget);
// Saves the picture as name.png in $HMX_SHOT_DIR when it is set.
void keep(const QImage& picture, const QString& name);
// Pixels much brighter than the dark panels: drawn text, boxes, pictures.
int brightPixels(const QImage& picture);
// Pixels that differ between two pictures of one area by more than
// `tolerance` in any colour; every pixel and one more when the sizes differ.
int differingPixels(const QImage& a, const QImage& b, int tolerance = 24);

}  // namespace ScreenShots
