#pragma once

#include <QImage>

// The shared view record: which channel each video surface shows, one flip
// flag per channel, the open recording's channel count, and the pictures
// captured for printing and export.
struct ViewInfo
{
    static constexpr int kSurfaces = 5;

    // Entry 0 the main surface, 1 and 2 the sub surfaces, 3 and 4 unused.
    int screenChannel[kSurfaces] = {0, 1, 2, 3, 4};
    bool flip[kSurfaces] = {};
    int channelCount = 0;
    QImage mapImage;
    QImage channelImage[kSurfaces];
};
