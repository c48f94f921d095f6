/* The environment-hook library: a load hook and an unload hook for a host
 * to call around loading the media libraries. Nothing is hooked here. */
#include "hmx_types.h"

HMX_API int sysenv_load(void);
HMX_API void sysenv_unload(void);

int sysenv_load(void)
{
    return 0;
}

void sysenv_unload(void)
{
}
