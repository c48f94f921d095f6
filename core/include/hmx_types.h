/* Basic types and the export marker shared by the three C libraries. */
#ifndef HMX_TYPES_H
#define HMX_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define HMX_EXTERN_C_BEGIN extern "C" {
#define HMX_EXTERN_C_END }
#else
#define HMX_EXTERN_C_BEGIN
#define HMX_EXTERN_C_END
#endif

#define HMX_API __attribute__((visibility("default")))

/* Lock time-outs are milliseconds; this one means no limit. */
#define HMX_WAIT_FOREVER 0x7FFFFFFF

/* The caller's source position, as every allocation and trace call passes it. */
#ifdef __FILE_NAME__
#define HMX_SRC_FILE __FILE_NAME__
#else
#define HMX_SRC_FILE __FILE__
#endif
#define HMX_SRC_POS HMX_SRC_FILE, __LINE__, __func__

#endif
