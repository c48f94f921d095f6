/* The IPC channel: a semaphore passed by every send, and a buffer. */
#include "hmx_error.h"
#include "hmx_ipc.h"
#include "hmx_mem.h"
#include "hmx_sema.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxipc"
#define BUFFER_EXTRA 16

struct HMXIPC {
    HMXSema *sema;
    int count;
    int size;
    void *buffer;
};

HMXIPC *HMX_IPCOpen(const char *name, int count, int size, uint8_t flag)
{
    HMX_TRACE_T("Enter\n");
    if (count < 0 || size < 0 || size > INT32_MAX - BUFFER_EXTRA) {
        HMX_TRACE_E("invalid arguments count(%d) size(%d)\n", count, size);
        return NULL;
    }
    HMXIPC *ipc = HMX_MALLOC(sizeof(HMXIPC));
    if (!ipc) {
        HMX_TRACE_E("ipc malloc failed size(%d)\n", (int)sizeof(HMXIPC));
        return NULL;
    }
    ipc->count = count;
    ipc->size = size + BUFFER_EXTRA;
    if (!(ipc->sema = HMX_SemaCreate(name, (uint32_t)count))) {
        HMX_TRACE_E("mutex init failed\n");
        HMX_FREE(ipc);
        return NULL;
    }
    if (!(ipc->buffer = HMX_MALLOC(ipc->size))) {
        HMX_TRACE_E("ipc message buffer alloc fail. size(%d)\n", ipc->size);
        HMX_SemaDestroy(ipc->sema);
        HMX_FREE(ipc);
        return NULL;
    }
    HMX_TRACE_T("Leave\n");
    return ipc;
}

int HMX_IPCClose(HMXIPC *ipc)
{
    HMX_TRACE_T("Enter\n");
    if (!ipc)
        return 0;
    if (HMX_SemaGet(ipc->sema, 0) == 0)
        HMX_SemaPut(ipc->sema);
    HMX_SemaDestroy(ipc->sema);
    HMX_FREE(ipc->buffer);
    HMX_FREE(ipc);
    HMX_TRACE_T("Leave\n");
    return 0;
}

int HMX_IPCSend(HMXIPC *ipc, void *data, int unused1, int unused2)
{
    HMX_TRACE_T("Enter\n");
    if (!ipc || !data) {
        HMX_TRACE_E("invalid ipc handle(%p) or data(%p)\n", (void *)ipc, data);
        return HMX_ERR_INVAL;
    }
    HMX_SemaGet(ipc->sema, HMX_WAIT_FOREVER);
    HMX_SemaPut(ipc->sema);
    HMX_TRACE_T("Leave\n");
    return 0;
}

int HMX_IPCReceive(HMXIPC *ipc, void *data, int unused)
{
    if (!ipc || !data) {
        HMX_TRACE_E("invalid ipc handle or data\n");
        return HMX_ERR_INVAL;
    }
    return 0;
}

void *HMX_IPCGetMsg(HMXIPC *ipc, int *size)
{
    if (!ipc)
        return NULL;
    if (size)
        *size = ipc->size;
    return ipc->buffer;
}

int HMX_IPCPutMsg(HMXIPC *ipc)
{
    return 0;
}
