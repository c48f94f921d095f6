/* An inter-thread channel of a counting semaphore and one message buffer.
 * It only synchronises: nothing is copied; the buffer goes to whoever asks. */
#ifndef HMX_IPC_H
#define HMX_IPC_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXIPC HMXIPC;

HMX_API HMXIPC *HMX_IPCOpen(const char *name, int count, int size, uint8_t flag);
HMX_API int HMX_IPCClose(HMXIPC *ipc);
HMX_API int HMX_IPCSend(HMXIPC *ipc, void *data, int unused1, int unused2);
HMX_API int HMX_IPCReceive(HMXIPC *ipc, void *data, int unused);
/* The message buffer and its size (the requested size plus 16). */
HMX_API void *HMX_IPCGetMsg(HMXIPC *ipc, int *size);
HMX_API int HMX_IPCPutMsg(HMXIPC *ipc);

HMX_EXTERN_C_END

#endif
