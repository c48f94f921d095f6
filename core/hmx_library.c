/* Library loading over the dynamic loader. */
#include <dlfcn.h>

#include "hmx_library.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxlibrary"

void *HMX_LibraryLoad(const char *path)
{
    void *library = path ? dlopen(path, RTLD_NOW) : NULL;
    if (!library) {
        const char *err = path ? dlerror() : "no path";
        HMX_TRACE_E("Cannot load library err(%s)\n", err ? err : "?");
    }
    return library;
}

void *HMX_LibraryGetFunc(void *library, const char *symbol)
{
    if (!library || !symbol) {
        HMX_TRACE_E("Cannot load symbol '%s', err(%s)\n", symbol ? symbol : "", "?");
        return NULL;
    }
    dlerror();
    void *address = dlsym(library, symbol);
    if (!address) {
        const char *err = dlerror();
        HMX_TRACE_E("Cannot load symbol '%s', err(%s)\n", symbol, err ? err : "?");
    }
    return address;
}

int HMX_LibraryUnLoad(void *library)
{
    if (library)
        dlclose(library);
    return 0;
}
