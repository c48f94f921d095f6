/* Everything the core runtime library offers. */
#ifndef HMX_CORE_H
#define HMX_CORE_H

#include "hmx_bit.h"
#include "hmx_buffer.h"
#include "hmx_byte.h"
#include "hmx_error.h"
#include "hmx_file.h"
#include "hmx_hash.h"
#include "hmx_ipc.h"
#include "hmx_library.h"
#include "hmx_list.h"
#include "hmx_mem.h"
#include "hmx_msg.h"
#include "hmx_queue.h"
#include "hmx_ring.h"
#include "hmx_sema.h"
#include "hmx_smem.h"
#include "hmx_string.h"
#include "hmx_thread.h"
#include "hmx_threadpool.h"
#include "hmx_trace.h"
#include "hmx_types.h"

#endif
