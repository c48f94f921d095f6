/* Signal handlers installed and restored by number, with one saved action
 * per signal number of the platform. */
#define _GNU_SOURCE
#define HMX_TRACE_MODULE "hmxutil-signal"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>

#include "hmx_core.h"
#include "hmxutil_process.h"

/* Indexed by signal number; NSIG is one past the platform's last. */
static struct sigaction g_saved[NSIG];
static pthread_mutex_t g_savedLock = PTHREAD_MUTEX_INITIALIZER;

static int in_table(int signalNumber)
{
    return signalNumber >= 1 && signalNumber < NSIG;
}

int HMXUtil_RegSigHandler(int signalNumber, HMXSignalHandler handler)
{
    if (!in_table(signalNumber)) {
        HMX_TRACE_E("sigaction(sig:%d) error (errno %d, %s)\n", signalNumber, EINVAL,
                    strerror(EINVAL));
        return -1;
    }
    struct sigaction action, previous;
    memset(&action, 0, sizeof(action));
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    pthread_mutex_lock(&g_savedLock);
    int ret = sigaction(signalNumber, &action, &previous);
    if (ret == 0)
        g_saved[signalNumber] = previous;
    pthread_mutex_unlock(&g_savedLock);
    if (ret != 0) {
        HMX_TRACE_E("sigaction(sig:%d) error (errno %d, %s)\n", signalNumber, errno,
                    strerror(errno));
        return -1;
    }
    return 0;
}

int HMXUtil_UnRegSigHandler(int signalNumber)
{
    int ret = -1;
    if (in_table(signalNumber)) {
        pthread_mutex_lock(&g_savedLock);
        ret = sigaction(signalNumber, &g_saved[signalNumber], NULL);
        pthread_mutex_unlock(&g_savedLock);
    }
    if (ret != 0) {
        HMX_TRACE_E("sigaction error\n");
        return -1;
    }
    return 0;
}

void HMXUtil_Signal_Func(int signalNumber)
{
}
