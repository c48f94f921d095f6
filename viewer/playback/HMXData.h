#pragma once

#include "hmx_media.h"
#include "hmx_reader.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The viewer's only front of the container library's reader: opens one
// recording, hands out its channel count and length from the library's
// description, and reads every frame of one text stream (the telemetry
// track) into memory.  One object is used by one thread only: the
// controller's on the GUI thread, the recording list's on its worker.
class HMXData
{
public:
    // Results of HMX_Open.
    enum OpenResult : int {
        CannotOpen = -1,
        HasText = 0,
        NoText = 1,
        NoDescription = 2,
    };
    // Values of status.
    enum Status : int { Usable = 0, OpenFailed = -2, ReadFailed = -4 };

    // Largest text frame a buffer is made for: the telemetry records are a
    // few hundred bytes; a description claiming more is not trusted with
    // one allocation per frame.
    static constexpr quint32 kMaxTextFrame = 1024 * 1024;

    // info: the caller's description record, kept alive while the object's
    // description operations are used.
    explicit HMXData(HMXMediaInfo* info);
    ~HMXData();
    HMXData(const HMXData&) = delete;
    HMXData& operator=(const HMXData&) = delete;

    // -1 cannot open, 0 described with a text stream, 1 without, 2 opened
    // but not described.  An empty path opens the current recording of the
    // shared play record.  After 0, 1 and 2 the reader stays open.
    int HMX_Open(const QString& path);
    // Closes the reader when one is open; 0.
    int HMX_Close();
    int HMX_GetVideoTotalNum();
    int HMX_GetTotalRange();
    // Reads every frame of text stream `stream` (the first argument has no
    // effect), then closes the reader; -1 when the object is not usable.
    int HMX_GetTextData(int unused, int stream);
    int HMX_GetTextDataTotalCount();
    // The payload of frame i; the caller keeps 0 <= i < count.
    const quint8* HMX_GetTextDataFrame(int i) const;
    int HMX_TextDataFree();

    // The text frames read, in reading order; each owns its payload buffer
    // (size: bytes delivered).
    QVector<HMXMediaFrame> frames;
    HMXReader* reader = nullptr;
    HMXReaderParam param{};
    HMXMediaInfo* info = nullptr;
    int status = Usable;
    int errorCode = 0;

private:
    QByteArray m_path;  // param.path points into it while the reader opens
};
