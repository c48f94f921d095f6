/* Usage statistics from /proc: the processor count, and the CPU time each
 * thread of a watched process took between two calls, as a share of all
 * processors' time in that interval (the machine-wide counters of
 * /proc/stat). CPU sampling and memory statistics are placeholders. */
#define _GNU_SOURCE
#define HMX_TRACE_MODULE "hmxutil-usage"

#include <ctype.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hmx_core.h"
#include "hmxutil_process.h"
#include "hmxutil_process_priv.h"

struct HMXUsageCpu {
    int cores;
    int64_t previous[HMX_USAGE_CPU_SLOTS];
};

typedef struct ThreadStat {
    pid_t id;
    char name[HMX_USAGE_NAME_SIZE];
    uint64_t user;   /* clock ticks */
    uint64_t system; /* clock ticks */
} ThreadStat;

/* One reading of the watched process and of the machine. */
typedef struct TaskSample {
    int count;
    ThreadStat thread[HMX_USAGE_THREAD_MAX];
    uint64_t busy; /* all processors, clock ticks */
    uint64_t idle;
} TaskSample;

struct HMXUsageTask {
    char path[64]; /* /proc/<pid>/task */
    int first;
    TaskSample previous;
};

static ssize_t read_stat(char *buffer, size_t size)
{
    return hmxutil_read_proc("/proc/stat", buffer, size);
}

/* /proc/stat is a line per processor; a machine with many has a long file. */
#define STAT_SIZE 65536

HMXUsageCpu *HMXUTIL_UsageCpuOpen(void)
{
    char *stat = HMX_MALLOC(STAT_SIZE);
    if (!stat)
        return NULL;
    int cores = 0;
    if (read_stat(stat, STAT_SIZE) > 0) {
        for (const char *line = stat; line; line = strchr(line, '\n')) {
            if (*line == '\n')
                line++;
            if (strncmp(line, "cpu", 3) == 0 && isdigit((unsigned char)line[3]))
                cores++;
        }
    }
    HMX_FREE(stat);
    if (cores <= 0) {
        HMX_TRACE_E("corenum %d ??\n", cores);
        return NULL;
    }
    HMXUsageCpu *cpu = HMX_MALLOC(sizeof(*cpu));
    if (!cpu)
        return NULL;
    cpu->cores = cores;
    for (int i = 0; i < HMX_USAGE_CPU_SLOTS; i++)
        cpu->previous[i] = -1;
    return cpu;
}

int HMXUTIL_UsageCpuGet(HMXUsageCpu *cpu, void *result)
{
    return 1;
}

int HMXUTIL_UsageCpuGetMulti(HMXUsageCpu *cpu, void *result)
{
    return 1;
}

void HMXUTIL_UsageCpuClose(HMXUsageCpu *cpu)
{
    HMX_FREE(cpu);
}

HMXUsageTask *HMXUTIL_UsageTaskOpen(const char *name)
{
    if (!name) {
        HMX_TRACE_E("NULL argument!\n");
        return NULL;
    }
    pid_t pid = hmxutil_find_process(name, 0);
    if (pid <= 0) {
        HMX_TRACE_E("fetching pid from %s failed!\n", name);
        return NULL;
    }
    HMXUsageTask *task = HMX_MALLOC(sizeof(*task));
    if (!task)
        return NULL;
    snprintf(task->path, sizeof(task->path), "/proc/%d/task", (int)pid);
    task->first = 1;
    return task;
}

/* The machine's busy and idle ticks from the first line of /proc/stat. */
static int read_machine(TaskSample *sample)
{
    char line[512];
    unsigned long long v[8] = {0};
    if (hmxutil_read_proc("/proc/stat", line, sizeof(line)) <= 0 ||
        sscanf(line, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3],
               &v[4], &v[5], &v[6], &v[7]) < 4)
        return -1;
    /* user, nice, system, idle, iowait, irq, softirq, steal */
    sample->busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
    sample->idle = v[3] + v[4];
    return 0;
}

/* Name, user and system ticks of one thread from its stat line, whose name
 * field may hold blanks and parentheses. */
static int read_thread(const char *taskPath, pid_t id, ThreadStat *out)
{
    char path[96], stat[1024];
    snprintf(path, sizeof(path), "%s/%d/stat", taskPath, (int)id);
    if (hmxutil_read_proc(path, stat, sizeof(stat)) <= 0)
        return -1;
    const char *open = strchr(stat, '(');
    const char *close = strrchr(stat, ')');
    if (!open || !close || close < open)
        return -1;
    size_t n = (size_t)(close - open - 1);
    if (n >= sizeof(out->name))
        n = sizeof(out->name) - 1;
    memcpy(out->name, open + 1, n);
    out->name[n] = '\0';
    /* after the name: state, then fields 4 to 13, then utime and stime */
    unsigned long long user, system;
    if (sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
               &system) != 2)
        return -1;
    out->id = id;
    out->user = user;
    out->system = system;
    return 0;
}

static int compare_ids(const void *a, const void *b)
{
    pid_t x = ((const ThreadStat *)a)->id, y = ((const ThreadStat *)b)->id;
    return (x > y) - (x < y);
}

/* Reads every thread of the watched process, in id order. */
static int read_threads(const HMXUsageTask *task, TaskSample *sample)
{
    DIR *dir = opendir(task->path);
    if (!dir)
        return -1;
    sample->count = 0;
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL && sample->count < HMX_USAGE_THREAD_MAX) {
        char *end;
        long id = strtol(entry->d_name, &end, 10);
        if (*end || id <= 0)
            continue;
        /* a thread that ended between the listing and the read is left out */
        if (read_thread(task->path, (pid_t)id, &sample->thread[sample->count]) == 0)
            sample->count++;
    }
    closedir(dir);
    qsort(sample->thread, sample->count, sizeof(ThreadStat), compare_ids);
    return 0;
}

static int same_threads(const TaskSample *a, const TaskSample *b)
{
    if (a->count != b->count)
        return 0;
    for (int i = 0; i < a->count; i++)
        if (a->thread[i].id != b->thread[i].id)
            return 0;
    return 1;
}

static float share(uint64_t now, uint64_t before, uint64_t interval)
{
    return now > before && interval ? (float)((double)(now - before) * 100.0 / interval) : 0.0f;
}

int HMXUTIL_UsageTaskGet(HMXUsageTask *task, HMXUsageTaskResult *result)
{
    if (!task || !result) {
        HMX_TRACE_E("NULL argument!\n");
        return 0;
    }
    result->count = 0;
    TaskSample *now = HMX_MALLOC(sizeof(*now));
    if (!now)
        return 0;
    if (read_machine(now) < 0 || read_threads(task, now) < 0) {
        HMX_TRACE_E("Reading %s failed\n", task->path);
        HMX_FREE(now);
        return 0;
    }
    int ret = 1;
    if (!task->first && !same_threads(now, &task->previous)) {
        /* a thread came or went: its ticks have no earlier reading */
        HMX_TRACE_E("Reset by re-arrange of %s\n", task->path);
        task->first = 1;
        ret = 0;
    } else if (!task->first) {
        const TaskSample *before = &task->previous;
        uint64_t interval = (now->busy - before->busy) + (now->idle - before->idle);
        for (int i = 0; i < now->count; i++) {
            const ThreadStat *t = &now->thread[i], *b = &before->thread[i];
            HMXUsageThread *r = &result->thread[i];
            memcpy(r->name, t->name, sizeof(r->name));
            r->user = share(t->user, b->user, interval);
            r->system = share(t->system, b->system, interval);
            r->total = share(t->user + t->system, b->user + b->system, interval);
        }
        result->count = now->count;
    } else {
        task->first = 0;
    }
    task->previous = *now;
    HMX_FREE(now);
    return ret;
}

void HMXUTIL_UsageTaskClose(HMXUsageTask *task)
{
    HMX_FREE(task);
}

int HMXUTIL_UsageMemOpen(void)
{
    return 1;
}

int HMXUTIL_UsageMemAdd(void)
{
    return 1;
}

int HMXUTIL_UsageMemPrint(void)
{
    return 1;
}

void HMXUTIL_UsageMemClose(void)
{
}
