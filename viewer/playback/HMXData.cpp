/*
 * Opens a recording through the reader library and copies the frames of one text stream into
 * buffers of its own. HMX_Open fills the caller's info record and sets status; HMX_GetTextData
 * relies on both, collects the frames and closes the reader. The frames outlive the reader and
 * stay until HMX_TextDataFree or the destructor releases them.
 */
#include "HMXData.h"

#include "DBG.h"
#include "PlayerInterface.h"

#include <cstring>
#include <memory>

HMXData::HMXData(HMXMediaInfo* info)
    : info(info)
{
}

HMXData::~HMXData()
{
    HMX_TextDataFree();
    HMX_Close();
}

int HMXData::HMX_Open(const QString& path)
{
    DBG::OutputDebug("HMXData::HMX_Open");
    // A second open on one object would leak the first reader.
    HMX_Close();
    const QString chosen = path.isEmpty() ? PlayerInterface::playInfo.fileInfo.filePath : path;
    m_path = chosen.toUtf8();
    param = HMXReaderParam{};
    param.path = m_path.constData();
    const int32_t opened = HMXReaderOpen(&reader, &param);
    // The pointer is needed only during the open call; clearing it keeps param from pointing at
    // bytes that the next open replaces.
    param.path = nullptr;
    if (opened < 0) {
        // HMX_Close takes a non-null reader as open, so a failed open must leave null.
        reader = nullptr;
        status = OpenFailed;
        errorCode = opened;
        DBG::OutputDebug("HMX_Reader Can't Open!");
        return CannotOpen;
    }
    status = Usable;
    errorCode = 0;
    if (!info) {
        DBG::OutputWarning("HMXReader Can't Get Info!");
        return NoDescription;
    }
    // Clears the counts and length of an earlier recording before the new description is read.
    std::memset(info, 0, sizeof(*info));
    const int32_t described = HMXReaderGetInfo(reader, info);
    if (described < 0) {
        // The recording is open even though it could not be described, so status stays Usable and
        // only errorCode tells of the failure.
        errorCode = described;
        DBG::OutputWarning("HMXReader Can't Get Info!");
        return NoDescription;
    }
    return info->textCount == 0 ? NoText : HasText;
}

int HMXData::HMX_Close()
{
    if (reader) {
        HMXReaderClose(reader);
        reader = nullptr;
    }
    return 0;
}

int HMXData::HMX_GetVideoTotalNum()
{
    DBG::OutputDebug("HMXData::HMX_GetVideoTotalNum");
    return info ? static_cast<int>(info->videoCount) : 0;
}

int HMXData::HMX_GetTotalRange()
{
    DBG::OutputDebug("HMXData::HMX_GetTotalRange");
    if (!info)
        return 0;
    // A duration past INT_MAX ms (24 days) is no camera's; keep it positive.
    return info->duration > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(info->duration);
}

// Frames are appended, so call HMX_TextDataFree before reading another recording or its frames
// follow the old ones. The result is 0 even when a read fails midway: the frames read until then
// are kept, and status and errorCode hold the failure.
int HMXData::HMX_GetTextData(int unused, int stream)
{
    Q_UNUSED(unused);
    DBG::OutputDebug("HMXData::HMX_GetTextData");
    if (status != Usable)
        return -1;
    if (!reader || !info || stream < 0 || stream >= HMX_MEDIA_MAX_TEXT) {
        HMX_Close();
        return 0;
    }
    const HMXTextStreamInfo& text = info->text[stream];
    const quint32 capacity = text.maxFrameSize < kMaxTextFrame ? text.maxFrameSize : kMaxTextFrame;
    // One scratch buffer of the largest frame; each frame keeps only the
    // bytes it holds, so a long recording costs its payload, not its frame
    // count times the largest frame.
    std::unique_ptr<quint8[]> scratch(new quint8[capacity ? capacity : 1]);
    for (quint32 k = 0; k < text.frameCount; ++k) {
        HMXMediaFrame frame{};
        frame.buffer = scratch.get();
        frame.bufferSize = capacity;
        frame.media = HMX_MEDIA_TEXT;
        frame.index = static_cast<uint32_t>(stream);
        const int32_t read = HMXReaderReadFrame(reader, &frame);
        if (read < 0) {
            status = ReadFailed;
            errorCode = read;
            DBG::OutputWarning("HMXReader Can't read Frame!");
            break;
        }
        // Limits the copy to the scratch buffer, whatever size the reader reports. With a capacity
        // of 4096, a frame of 300 bytes gets a buffer of 300; an empty frame still gets one byte,
        // so its pointer is valid.
        const quint32 size = frame.size < capacity ? frame.size : capacity;
        frame.buffer = new quint8[size ? size : 1];
        std::memcpy(frame.buffer, scratch.get(), size);
        frame.size = size;
        frame.bufferSize = size;
        frames.append(frame);
    }
    HMX_Close();
    return 0;
}

int HMXData::HMX_GetTextDataTotalCount()
{
    DBG::OutputDebug("HMXData::HMX_GetTextDataTotalCount");
    return frames.size();
}

// The pointer belongs to this object and dies with HMX_TextDataFree or the destructor.
const quint8* HMXData::HMX_GetTextDataFrame(int i) const
{
    return frames.at(i).buffer;
}

int HMXData::HMX_TextDataFree()
{
    DBG::OutputDebug("HMXData::HMX_TextDataFree");
    for (HMXMediaFrame& frame : frames)
        delete[] frame.buffer;
    frames.clear();
    return 0;
}
