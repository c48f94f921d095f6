// The INI, process, signal, usage and timer functions are exported under
// these names, and their helpers are not.
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const char *const kNames[] = {
    "HMXUtil_INIOpen", "HMXUtil_INIOpenEx", "HMXUtil_INIParseLine", "HMXUtil_INISearch",
    "HMXUtil_INIReset", "HMXUtil_INIWrite", "HMXUtil_INIClose",
    "HMXUtil_ProcessRun", "HMXUtil_ProcessKill", "HMXUtil_ProcessPID", "HMXUtil_ProcessWhich",
    "HMXUtil_RegSigHandler", "HMXUtil_UnRegSigHandler", "HMXUtil_Signal_Func",
    "HMXUTIL_UsageCpuOpen", "HMXUTIL_UsageCpuGet", "HMXUTIL_UsageCpuGetMulti",
    "HMXUTIL_UsageCpuClose", "HMXUTIL_UsageTaskOpen", "HMXUTIL_UsageTaskGet",
    "HMXUTIL_UsageTaskClose", "HMXUTIL_UsageMemOpen", "HMXUTIL_UsageMemAdd",
    "HMXUTIL_UsageMemPrint", "HMXUTIL_UsageMemClose", "HMXUtil_TimerNew", "HMXUtil_TimerFree",
};

const char *const kHidden[] = {
    "hmxutil_find_process", "hmxutil_read_proc", "scan_line", "parse_next", "replace_file",
    "inilock", "read_threads",
};

TEST(SystemExports, UnderTheirNamesOnly)
{
    void *util = dlopen(HMXUTIL_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(util, nullptr) << dlerror(); // linked into this test already
    for (const char *name : kNames)
        EXPECT_NE(dlsym(util, name), nullptr) << name;
    for (const char *name : kHidden)
        EXPECT_EQ(dlsym(util, name), nullptr) << name;
    dlclose(util);
}

} // namespace
