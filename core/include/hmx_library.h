/* Loading a shared library at run time and finding a function in it. */
#ifndef HMX_LIBRARY_H
#define HMX_LIBRARY_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* Every symbol is bound at load (RTLD_NOW); NULL when the loader fails. */
HMX_API void *HMX_LibraryLoad(const char *path);
HMX_API void *HMX_LibraryGetFunc(void *library, const char *symbol);
HMX_API int HMX_LibraryUnLoad(void *library);

HMX_EXTERN_C_END

#endif
