/* A process for the usage tests: its main thread, named "hmxrest", sleeps;
 * a thread named "hmxspin" keeps one processor busy; each SIGUSR1 starts one
 * more sleeping thread, "hmxextra". It ends by itself after a minute. */
#define _GNU_SOURCE
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

static volatile sig_atomic_t g_more;

static void on_usr1(int sig)
{
    g_more++;
}

static void *spin(void *arg)
{
    volatile unsigned long n = 0;
    for (;;)
        n++;
    return NULL;
}

static void *rest(void *arg)
{
    for (;;)
        pause();
    return NULL;
}

int main(void)
{
    signal(SIGUSR1, on_usr1);
    pthread_setname_np(pthread_self(), "hmxrest");
    pthread_t t;
    pthread_create(&t, NULL, spin, NULL);
    pthread_setname_np(t, "hmxspin");
    int started = 0;
    for (int i = 0; i < 6000; i++) {
        while (started < g_more) {
            pthread_create(&t, NULL, rest, NULL);
            pthread_setname_np(t, "hmxextra");
            started++;
        }
        struct timespec nap = {0, 10 * 1000 * 1000};
        nanosleep(&nap, NULL);
    }
    return 0;
}
