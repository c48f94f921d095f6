/* Starting, finding and ending processes, and finding programs. Nothing here
 * runs a shell or another program to find things out: a name given by the
 * caller is only ever compared, never interpreted. */
#define _GNU_SOURCE
#define HMX_TRACE_MODULE "hmxutil_proc"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hmx_core.h"
#include "hmxutil_process.h"
#include "hmxutil_process_priv.h"

extern char **environ;

#define KILL_TRIES 10
#define KILL_RETRY_MS 100
#define COMM_MAX 15 /* the kernel keeps this much of a program's name */
#define DEFAULT_PATH "/usr/local/bin:/usr/bin:/bin"

ssize_t hmxutil_read_proc(const char *path, char *buffer, size_t size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t got = 0;
    while (got + 1 < size) {
        ssize_t n = read(fd, buffer + got, size - 1 - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    buffer[got] = '\0';
    return (ssize_t)got;
}

/* /proc/<pid>/<leaf> */
static void proc_path(char *out, size_t size, pid_t pid, const char *leaf)
{
    snprintf(out, size, "/proc/%d/%s", (int)pid, leaf);
}

static const char *base_name(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

/* The process's state letter ('Z' for a zombie), from the field after the
 * name, which may itself hold blanks and parentheses. */
static char process_state(pid_t pid)
{
    char path[64], stat[512];
    proc_path(path, sizeof(path), pid, "stat");
    if (hmxutil_read_proc(path, stat, sizeof(stat)) <= 0)
        return 0;
    const char *close = strrchr(stat, ')');
    return close && close[1] == ' ' ? close[2] : 0;
}

static int process_real_uid(pid_t pid, uid_t *uid)
{
    char path[64], status[4096];
    proc_path(path, sizeof(path), pid, "status");
    if (hmxutil_read_proc(path, status, sizeof(status)) <= 0)
        return -1;
    const char *line = strstr(status, "\nUid:");
    unsigned long value;
    if (!line || sscanf(line + 5, "%lu", &value) != 1)
        return -1;
    *uid = (uid_t)value;
    return 0;
}

/* As pidof matches: a name with a "/" against the program path (argv[0] or
 * the executable), any other against argv[0]'s file name or the kernel's
 * name of the process. */
static int process_matches(pid_t pid, const char *name)
{
    char path[64], cmdline[4096];
    proc_path(path, sizeof(path), pid, "cmdline");
    const char *argv0 = hmxutil_read_proc(path, cmdline, sizeof(cmdline)) > 0 ? cmdline : "";
    if (strchr(name, '/')) {
        if (strcmp(argv0, name) == 0)
            return 1;
        char exe[PATH_MAX];
        proc_path(path, sizeof(path), pid, "exe");
        ssize_t n = readlink(path, exe, sizeof(exe) - 1);
        if (n <= 0)
            return 0;
        exe[n] = '\0';
        return strcmp(exe, name) == 0;
    }
    if (*argv0 && strcmp(base_name(argv0), name) == 0)
        return 1;
    if (strlen(name) > COMM_MAX)
        return 0;
    char comm[64];
    proc_path(path, sizeof(path), pid, "comm");
    if (hmxutil_read_proc(path, comm, sizeof(comm)) <= 0)
        return 0;
    comm[strcspn(comm, "\n")] = '\0';
    return strcmp(comm, name) == 0;
}

pid_t hmxutil_find_process(const char *name, int ownOnly)
{
    if (!name || !*name)
        return 0;
    DIR *proc = opendir("/proc");
    if (!proc)
        return 0;
    pid_t found = 0;
    struct dirent *entry;
    while ((entry = readdir(proc)) != NULL) {
        char *end;
        long id = strtol(entry->d_name, &end, 10);
        if (*end || id <= 0 || id > INT32_MAX || (pid_t)id <= found)
            continue;
        if (!process_matches((pid_t)id, name))
            continue;
        char state = process_state((pid_t)id);
        if (state == 0 || state == 'Z' || state == 'X')
            continue;
        uid_t uid;
        if (ownOnly && (process_real_uid((pid_t)id, &uid) < 0 ||
                        (uid != getuid() && uid != geteuid())))
            continue;
        found = (pid_t)id;
    }
    closedir(proc);
    return found;
}

int HMXUtil_ProcessRun(const char *program, const char *argument, int wait, pid_t *pid,
                       int *exitCode)
{
    if (!program) {
        HMX_TRACE_E("NULL argument!\n");
        return 0;
    }
    char *argv[3] = {(char *)program, (char *)argument, NULL};
    pid_t child;
    int err = posix_spawnp(&child, program, NULL, NULL, argv, environ);
    if (err != 0) {
        HMX_TRACE_E("Failed to run process (%s %s)\n", program, argument ? argument : "");
        return 0;
    }
    if (wait) {
        int status = 0;
        pid_t r;
        do
            r = waitpid(child, &status, 0);
        while (r < 0 && errno == EINTR);
        int code = -1;
        if (r != child)
            HMX_TRACE_E("Process (%s %s) executed, but waiting failed\n", program,
                        argument ? argument : "");
        else if (WIFEXITED(status))
            code = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            code = 128 + WTERMSIG(status);
        if (exitCode)
            *exitCode = code;
    }
    if (pid)
        *pid = child;
    return 1;
}

pid_t HMXUtil_ProcessPID(const char *name)
{
    if (!name) {
        HMX_TRACE_E("NULL argument!\n");
        return 0;
    }
    pid_t pid = hmxutil_find_process(name, 0);
    if (pid == 0)
        HMX_TRACE_I("%s is not running\n", name);
    return pid;
}

int HMXUtil_ProcessKill(const char *name, pid_t pid)
{
    if (name) {
        /* by name, only a process of our own user: a name is too loose a
         * handle for signalling someone else's */
        pid = hmxutil_find_process(name, 1);
        if (pid == 0)
            HMX_TRACE_I("%s is not running\n", name);
    }
    if (pid <= 0) {
        HMX_TRACE_E("No such process (%s: %d) to kill!\n", name ? name : "", (int)pid);
        return 0;
    }
    for (int i = 0; i < KILL_TRIES; i++) {
        if (kill(pid, SIGTERM) == 0)
            return 1;
        if (errno == ESRCH) {
            HMX_TRACE_E("No such process (%s: %d) to kill! (Or... Zombie?)\n", name ? name : "",
                        (int)pid);
            return 1;
        }
        HMX_ThreadSleep(KILL_RETRY_MS);
    }
    HMX_TRACE_E("Failed to kill (%s: %d)\n", name ? name : "", (int)pid);
    return 0;
}

static int is_executable_file(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

int HMXUtil_ProcessWhich(const char *name)
{
    if (!name || !*name) {
        HMX_TRACE_E("NULL argument!\n");
        return 0;
    }
    if (strchr(name, '/'))
        return is_executable_file(name);
    const char *search = getenv("PATH");
    if (!search)
        search = DEFAULT_PATH;
    for (const char *dir = search;; ) {
        size_t n = strcspn(dir, ":");
        char path[PATH_MAX];
        /* an empty element is the current folder */
        int len = n ? snprintf(path, sizeof(path), "%.*s/%s", (int)n, dir, name)
                    : snprintf(path, sizeof(path), "./%s", name);
        if (len > 0 && (size_t)len < sizeof(path) && is_executable_file(path))
            return 1;
        if (!dir[n])
            break;
        dir += n + 1;
    }
    return 0;
}

int HMXUtil_TimerNew(void)
{
    return 0;
}

int HMXUtil_TimerFree(void)
{
    return 0;
}
