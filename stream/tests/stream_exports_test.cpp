// The two media libraries export their interfaces under these names, and
// only through them: internal helpers stay hidden.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const char *const kStreamNames[] = {
    "HMXStreamBuf_Open", "HMXStreamBuf_Dup", "HMXStreamBuf_Close", "HMXStreamBuf_Index",
    "HMXStreamBuf_Release", "HMXStreamBuf_Size", "HMXStreamBuf_CurSize", "HMXStreamBuf_GetName",
    "HMXStreamBuf_GetFileSize", "HMXStreamBuf_GetError", "HMXStreamBuf_SetSync",
    "HMXStreamBuf_GetOption", "HMXStreamBuf_SetOption", "HMXStreamBuf_ReadBuffer",
    "HMXStreamBuf_WriteBuffer", "HMXStreamBuf_Skip", "HMXStreamBuf_Seek", "HMXStreamBuf_SeekEnd",
    "HMXStreamBuf_Pos", "HMXStreamBuf_ShowBuffer", "HMXStreamBuf_ShowSkip", "HMXStreamBuf_ShowPos",
    "HMXStreamBuf_ShowReset", "HMXStreamBuf_ReadByte", "HMXStreamBuf_ReadWordBE",
    "HMXStreamBuf_ReadWordLE", "HMXStreamBuf_Read3ByteBE", "HMXStreamBuf_Read3ByteLE",
    "HMXStreamBuf_ReadDWordBE", "HMXStreamBuf_ReadDWordLE", "HMXStreamBuf_ReadQWordBE",
    "HMXStreamBuf_ReadQWordLE", "HMXStreamBuf_WriteByte", "HMXStreamBuf_WriteWordBE",
    "HMXStreamBuf_WriteWordLE", "HMXStreamBuf_WriteDWordBE", "HMXStreamBuf_WriteDWordLE",
    "HMXStreamFile_Open", "HMXStreamFile_Dup", "HMXStreamFile_Close", "HMXStreamFile_Index",
    "HMXStreamFile_Release", "HMXStreamFile_Size", "HMXStreamFile_GetName",
    "HMXStreamFile_ReadBuffer", "HMXStreamFile_WriteBuffer", "HMXStreamFile_Skip",
    "HMXStreamFile_Seek", "HMXStreamFile_SeekEnd", "HMXStreamFile_Pos", "HMXStreamFile_ShowBuffer",
    "HMXStreamFile_ShowSkip", "HMXStreamFile_ShowPos", "HMXStreamFile_ShowReset",
    "HMXStreamFile_GetFilesize", "HMXStreamFile_SetSync", "HMXStreamFile_GetOption",
    "HMXStreamFile_SetOption",
};

const char *const kUtilNames[] = {
    "HMX_ATOI", "HMX_ATOI_MS", "HMX_ATOI_TS", "HMX_ATOI_HEX", "HMX_ITOA", "HMX_strrev",
    "HMXUtilStrntolower", "HMXUtilStrntoupper", "HMXUtilStricmp", "HMXUtilStrnicmp",
    "HMXUtilStrdupn", "HMXUtilStrdup", "HMXUtilStrmcat", "HMXUtilStrGetDecNumber",
    "HMXUtilStrGetIntNumber", "HMXUtilStrGetHexNumber", "HMXUtilStrGetFloatNumber",
    "HMXUtilStrGetTimeNumber", "HMXUtilStrGetString", "HMXUtilStrGetHexString",
    "HMXUtilStrGetAddress", "HMXUtilStrGetSafeString", "HMXUtilBase64GetString",
    "HMXUtilStrIsDecNumber", "HMXUtilStrFindString", "HMXUtilStrGetLine", "HMXUtilStrGetContext",
    "HMXUtil_ConvStrToBin", "HMXUtil_ConvBinToStr", "HMXUtilBase64Encoding",
    "HMXUtilBase64Decoding", "HMXUtilBase64ConvToBin", "HMXUtilBase64ConvToBinWLen",
    "HMXUtil_FindStartCode", "HMXUtil_FindStartCode2",
    "HMXUtil_GetVideoInfo", "HMXUtil_GetH264Info", "HMXUtil_GetH265Info", "UtilConvH265Info",
    "UtilGetSPSPPSInfo", "UtilGetMPEG12Info", "UtilGetMPEG4Info", "UtilSetMPEG4Info",
    "UtilSetH264Info", "VopCheckCoded", "HMXUtil_H26xRemoveEPB", "HMXUtil_H26xGetProfileTierLevel",
    "HMXUtil_ConvH264InfoToStartCode", "HMXUtil_ConvHEVCInfoToStartCode",
    "HMXUtil_ConvH265InfoToStartCode", "UtilConvH264InfoFromStartCode",
    "UtilConvH265InfoFromStartCode", "UtilConvH264FrameToStartCode",
    "UtilConvH264FrameFromStartCode", "HMXUtil_ConvH26xExtraDataFromStartCode",
    "UtilVideo_H264_ReadOneFrame", "UtilVideo_H265_ReadOneFrame", "UtilToUpperVideoFourCC",
};

void *OpenLibrary(const char *path)
{
    void *handle = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle;
}

TEST(MediaExports, EveryInterfaceFunctionIsExported)
{
    void *core = OpenLibrary(HMXCORE_PATH);
    void *util = OpenLibrary(HMXUTIL_PATH);
    void *stream = OpenLibrary(HMXSTREAM_PATH);
    ASSERT_TRUE(core && util && stream);
    for (const char *name : kStreamNames)
        EXPECT_NE(dlsym(stream, name), nullptr) << name;
    for (const char *name : kUtilNames)
        EXPECT_NE(dlsym(util, name), nullptr) << name;
    for (const char *hidden : {"hmxutil_next_unit", "hmxutil_rbsp_copy", "place_handle", "read_exact"}) {
        EXPECT_EQ(dlsym(util, hidden), nullptr) << hidden;
        EXPECT_EQ(dlsym(stream, hidden), nullptr) << hidden;
    }
    dlclose(stream);
    dlclose(util);
    dlclose(core);
}

} // namespace
