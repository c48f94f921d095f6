// The INI, process, signal, usage and timer functions are exported under
// these names, and their helpers are not.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "MediaTools.h"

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

// Name stems of these families: whatever the library exports under one of
// them must be in kNames, so a misspelt or stray export shows.
const char *const kFamilies[] = {
    "HMXUtil_INI", "HMXUtil_Process", "HMXUtil_RegSig", "HMXUtil_UnRegSig", "HMXUtil_Signal",
    "HMXUTIL_Usage", "HMXUtil_Timer", "hmxutil_",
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

TEST(SystemExports, TheDynamicTableHoldsNoOtherNameOfTheseFamilies)
{
    const hmxtest::CommandResult r =
        hmxtest::RunCommand({"nm", "-D", "--defined-only", HMXUTIL_PATH});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> functions, others;
    std::istringstream lines(r.out);
    std::string address, type, name;
    while (lines >> address >> type >> name) {
        const bool inFamily = std::any_of(std::begin(kFamilies), std::end(kFamilies),
                                          [&](const char *stem) { return name.rfind(stem, 0) == 0; });
        if (inFamily)
            (type == "T" ? functions : others).insert(name);
    }
    EXPECT_EQ(functions, std::set<std::string>(std::begin(kNames), std::end(kNames)));
    EXPECT_TRUE(others.empty()) << *others.begin(); // no data or weak symbols
}

} // namespace
