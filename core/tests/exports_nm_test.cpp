// Every function of the runtime is exported under its own name, and nothing
// else leaks out: read from the built library's dynamic symbol table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

const char *const kNames[] = {
    "HMX_SemaCreate", "HMX_SemaDestroy", "HMX_SemaGet", "HMX_SemaPut", "HMX_SemaStatus",
    "HMX_SemaReset", "HMX_EventCreate", "HMX_EventDestroy", "HMX_EventWait", "HMX_EventSend",
    "HMX_EventStatus",
    "HMX_NListCreate", "HMX_NListDestroy", "HMX_NList_Node_new", "HMX_NList_Node_new_data",
    "HMX_NList_Node_delete", "HMX_NListGetHead", "HMX_NListGetTail", "HMX_NListGetNext",
    "HMX_NListGetPrev", "HMX_NListGetNum", "HMX_NListAddTail", "HMX_NListAddHead",
    "HMX_NListDel", "HMX_NList_GetNthList", "HMX_NListMove", "HMX_NListMoveToTail",
    "HMX_ListCreate", "HMX_ListDestroy", "HMX_List_Node_new", "HMX_List_Node_new_data",
    "HMX_List_Node_delete", "HMX_ListGetHead", "HMX_ListGetTail", "HMX_ListGetNext",
    "HMX_ListGetPrev", "HMX_ListGetNum", "HMX_ListAddTail", "HMX_ListAddHead", "HMX_ListDel",
    "HMX_List_GetNthList", "HMX_ListMove", "HMX_ListMoveToTail",
    "HMX_SMalloc_Init", "HMX_SMalloc_Deinit", "HMX_SMalloc_Register", "HMX_SMalloc_UnRegister",
    "HMX_SMemIsReg", "HMX_SMemGetName", "HMX_SMalloc", "HMX_SFree", "HMX_SMallocAdd",
    "HMX_SMalloc_Lock", "HMX_SMalloc_UnLock", "HMX_SMemStatus", "HMX_VMemCreate",
    "HMX_VMemReset", "HMX_VMemDestroy", "HMX_VMalloc", "HMX_VReAlloc", "HMX_VFree",
    "HMX_VGetFree",
    "HMX_QueueCreate", "HMX_QueueDestroy", "HMX_QueueReset", "HMX_QueuePush",
    "HMX_QueuePush2Head", "HMX_QueuePop", "HMX_QueuePopTail", "HMX_QueuePeek",
    "HMX_QueueGetSize", "HMX_QueuePopRelease", "HMX_QueueGetName", "HMX_QueueFull",
    "HMX_QueueEmpty",
    "HMX_MsgCreate", "HMX_MsgDestroy", "HMX_MsgSend", "HMX_MsgReceive",
    "HMX_IPCOpen", "HMX_IPCClose", "HMX_IPCSend", "HMX_IPCReceive", "HMX_IPCGetMsg",
    "HMX_IPCPutMsg",
    "HMX_Hash_crc16", "HMX_Hash_crc32", "HMX_Hashmap_string", "HMX_Hashmap_Create",
    "HMX_Hashmap_Hash", "HMX_Hashmap_Get", "HMX_Hashmap_Del", "HMX_Hashmap_reset",
    "HMX_Hashmap_size", "HMX_Hashmap_dump", "HMX_Hashmap_Destroy", "HMX_Hashmap_DestroyFull",
    "HMX_ThreadPool_Create", "HMX_ThreadPool_Run", "HMX_ThreadPool_Stop",
    "HMX_ThreadPool_Delete", "HMX_ThreadPool_Routine",
    "HMX_LibraryLoad", "HMX_LibraryGetFunc", "HMX_LibraryUnLoad",
    "HMXBuf_Create", "HMXBuf_Destroy", "HMXBuf_GetWBuf", "HMXBuf_FillWBuf", "HMXBuf_GetRBuf",
    "HMXBuf_DelRBuf", "HMXBuf_FindRBuf", "HMXBuf_BufStatus", "HMXBuf_GetBufRefCnt",
    "HMXBuf_AddBufRefCnt", "HMXBuf_CheckBuf", "HMXBuf_LockEnter", "HMXBuf_LockLeave",
    "HMXBuf_GetUsage",
    "HMXRing_Create", "HMXRing_Destroy", "HMXRing_Reset", "HMXRing_GetWBuf", "HMXRing_FillWBuf",
    "HMXRing_GetRBuf", "HMXRing_DelRBuf", "HMX_ShmMalloc", "HMX_ShmFree",
};

// The defined, exported functions of a library, by `nm -D`.
std::set<std::string> exported_functions(const char *path)
{
    std::set<std::string> names;
    std::string cmd = std::string("nm -D --defined-only '") + path + "'";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return names;
    char line[512], type[8], name[400];
    while (fgets(line, sizeof(line), p)) {
        unsigned long long address;
        if (sscanf(line, "%llx %7s %399s", &address, type, name) == 3 &&
            (type[0] == 'T' || type[0] == 't'))
            names.insert(name);
    }
    pclose(p);
    return names;
}

TEST(ExportsNm, RuntimeFunctionsAreExportedUnderTheirNames)
{
    std::set<std::string> names = exported_functions(HMXCORE_PATH);
    ASSERT_FALSE(names.empty()) << "nm could not read " << HMXCORE_PATH;
    for (const char *n : kNames)
        EXPECT_TRUE(names.count(n)) << n;
    // Helpers shared between the core's own files stay inside it.
    for (const char *hidden : {"hmx_list_pop_head", "hmx_list_take", "hmx_smem_owns",
                               "hmx_node_alloc", "hmx_node_free", "hmx_deadline",
                               "checkBlockHeader", "allocHeapBlock"})
        EXPECT_FALSE(names.count(hidden)) << hidden;
}

TEST(ExportsNm, EnvironmentHookLibraryHasItsTwoHooks)
{
    std::set<std::string> names = exported_functions(DVSYSENV_PATH);
    EXPECT_EQ(names, (std::set<std::string>{"sysenv_load", "sysenv_unload"}));
}

} // namespace
