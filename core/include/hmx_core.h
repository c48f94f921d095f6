/* Everything the core runtime library offers. */
#ifndef HMX_CORE_H
#define HMX_CORE_H

#include "hmx_bit.h"
#include "hmx_byte.h"
#include "hmx_error.h"
#include "hmx_file.h"
#include "hmx_mem.h"
#include "hmx_string.h"
#include "hmx_thread.h"
#include "hmx_trace.h"
#include "hmx_types.h"

#endif
