// The libraries are used through their exported names; a name that the build
// hides or misspells would only show when a host fails to load.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

const char *const kCoreNames[] = {
    "HMX_GetErrorStr", "HMX_GetLastError", "HMX_GetLastErrorStr", "HMX_SystemInit",
    "HMX_SystemUnInit", "core_build_date",
    "HMX_Trace", "HMX_TraceSet", "HMX_TraceInit", "HMX_TraceDeinit", "HMX_TraceSetCB",
    "HMX_TraceColor", "HMX_TraceGetBuf", "HMX_Hexdump", "HMX_GetEnv",
    "HMX_Malloc", "HMX_ReAlloc", "HMX_Calloc", "HMX_Free", "HMX_MemInit",
    "HMX_DefaultNCMalloc", "HMX_DefaultNCFree", "HMX_NonCacheMalloc", "HMX_NonCacheFree",
    "HMX_NonCacheGetPhys", "HMX_NonCacheFlush", "HMX_MemTrace", "HMX_Memcleanup", "HMX_Memmem",
    "HMX_MemTblAdd", "HMX_MemTblUpdate", "HMX_MemTblRemove",
    "HMXByte_Open", "HMXByte_Close", "HMXByte_Remain", "HMXByte_Size", "HMXByte_Pos",
    "HMXByte_Skip", "HMXByte_Get_char", "HMXByte_Peek_char",
    "HMXByte_Get_be_int16", "HMXByte_Get_be_uint16", "HMXByte_Get_be_int32",
    "HMXByte_Get_be_uint32", "HMXByte_Get_be_int64", "HMXByte_Get_be_uint64",
    "HMXByte_Get_le_int16", "HMXByte_Get_le_uint16", "HMXByte_Get_le_int32",
    "HMXByte_Get_le_uint32", "HMXByte_Get_le_int64", "HMXByte_Get_le_uint64",
    "HMXByte_Peek_be_int16", "HMXByte_Peek_be_uint16", "HMXByte_Peek_be_int32",
    "HMXByte_Peek_be_uint32", "HMXByte_Peek_be_int64", "HMXByte_Peek_be_uint64",
    "HMXByte_Peek_le_int16", "HMXByte_Peek_le_uint16", "HMXByte_Peek_le_int32",
    "HMXByte_Peek_le_uint32", "HMXByte_Peek_le_int64", "HMXByte_Peek_le_uint64",
    "HMXByte_Get_3char_be_uint32", "HMXByte_Get_3char", "HMXByte_Get_4char",
    "HMXByte_Get_string", "HMXByte_Peek_3char", "HMXByte_Peek_4char", "HMXByte_Peek_string",
    "HMXBitOpen", "HMXBitClose", "HMXBitShow", "HMXBitGetBit", "HMXBitFlush", "HMXBitGetFast",
    "HMXBitGet1Bit", "HMXBitPutBit", "HMXBitPutByte", "HMXBitByteAlign", "HMXBitBookmark",
    "HMXBitGetProcessed", "HMXBitCount",
    "HMX_FileOpen", "HMX_fopen", "HMX_FileClose", "HMX_FileSeek", "HMX_FileTell",
    "HMX_FileRead", "HMX_FileReadChar", "HMX_FileReadLine", "HMX_fgets", "HMX_FileTextWrite",
    "HMX_FileWrite", "HMX_FileSize", "HMX_FileTruncate", "HMX_FileSync", "HMX_FileOpenDir",
    "HMX_FileReadDir", "HMX_FileCloseDir", "HMX_FileResetDir", "HMX_GetFileAttr",
    "HMX_FileExist", "HMX_MakeDir", "HMX_Truncate", "HMX_GetDiskSize", "HMX_GetFreeDiskSpace",
    "HMX_FEdit_Put", "HMX_FEdit_Del", "HMX_FEdit_TrunkUp",
    "HMX_MutexCreate", "HMX_MutexLock", "HMX_MutexUnLock", "HMX_MutexDestroy",
    "HMX_ThreadCreate", "HMX_ThreadExit", "HMX_ThreadDelete", "HMX_ThreadDetach",
    "HMX_ThreadSetStatus", "HMX_ThreadGetStatus", "HMX_ThreadDetachSelf",
    "HMX_ThreadGetCurrentID", "HMX_ThreadSleep", "HMX_ThreadUSleep",
    "HMX_strrstr", "HMX_snprintf", "HMX_FourCC_String", "HMX_strtrim", "HMX_char2Wchar",
    "HMX_Wchar2char", "HMX_Wchar2charcopy", "HMX_GetSystemTick", "HMX_GetSystemTickUS",
    "HMX_GetEpochTime", "HMX_TIMESPECtoMS", "HMX_TimeMStoTimeval", "HMX_TimeMStoTimespec",
    "HMX_TimevalDiff", "HMX_TimespecAdd", "HMX_GetlocalTime",
};

TEST(Exports, CoreLibraryExportsItsNames)
{
    void *lib = dlopen(HMXCORE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char *name : kCoreNames)
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    // Never our own copy of a libc name: it would replace glibc's for the
    // process. Asked where the name lives, the loader must not answer with
    // our library (under a sanitizer the answer is its interceptor, not glibc).
    Dl_info ours{}, found{};
    ASSERT_NE(dladdr(dlsym(lib, "HMX_MutexLock"), &ours), 0);
    void *timedlock = dlsym(lib, "pthread_mutex_timedlock");
    ASSERT_NE(timedlock, nullptr);
    ASSERT_NE(dladdr(timedlock, &found), 0);
    EXPECT_NE(found.dli_fbase, ours.dli_fbase) << found.dli_fname;
    // Internal helpers stay hidden.
    EXPECT_EQ(dlsym(lib, "trace_allowed"), nullptr);
    dlclose(lib);
}

TEST(Exports, EnvironmentHooks)
{
    void *lib = dlopen(DVSYSENV_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto load = reinterpret_cast<int (*)()>(dlsym(lib, "sysenv_load"));
    auto unload = reinterpret_cast<void (*)()>(dlsym(lib, "sysenv_unload"));
    ASSERT_NE(load, nullptr);
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(load(), 0);
    unload();
    dlclose(lib);
}

} // namespace
