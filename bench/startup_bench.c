/* Starts a program and reports how long it took until a window of its
 * appeared on the X server: viewable (mapped, and every ancestor mapped, so
 * a window manager's frame counts too) and either of the given client size
 * or of the given name.  With --then, a shell command runs once that window
 * is there (say, a key press into it), and the time from the command's end
 * to a second window is reported too.  One start per call; the program is
 * killed after.  The X server should be private: any window on it counts.
 *
 * usage: hmx_bench_startup TIMEOUT_MS TARGET [--then COMMAND TARGET2] -- PROGRAM [ARGS...]
 *   TARGET: WIDTHxHEIGHT or name=NAME (the window's _NET_WM_NAME)
 * prints: ms-to-window ms-to-splash [ms-command-to-window2]
 *   (splash: the first viewable 640x360 window, -1 when none was seen),
 *   or "timeout" and exit code 2.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

struct target {
    int width, height; /* 0 when matching by name */
    const char *name;
};

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* A window that goes away between the query and the look is not an error. */
static int ignore_errors(Display *dpy, XErrorEvent *ev)
{
    (void)dpy;
    (void)ev;
    return 0;
}

static int name_is(Display *dpy, Window w, const char *want)
{
    static Atom net_wm_name, utf8;
    if (!net_wm_name) {
        net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
        utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *value = NULL;
    int same = 0;
    if (XGetWindowProperty(dpy, w, net_wm_name, 0, 256, False, utf8, &type, &format, &count, &after, &value)
            == Success
        && value) {
        same = strcmp((const char *)value, want) == 0;
        XFree(value);
    }
    return same;
}

/* Walks the tree under w (viewable windows only) and records what it finds. */
static void look(Display *dpy, Window w, int depth, const struct target *t, int *found, int *splash)
{
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (a.width == 640 && a.height == 360)
            *splash = 1;
        if (t->name ? name_is(dpy, children[i], t->name) : (a.width == t->width && a.height == t->height))
            *found = 1;
        /* root, window manager frame, client: deeper windows are widgets. */
        if (depth < 2)
            look(dpy, children[i], depth + 1, t, found, splash);
    }
    if (children)
        XFree(children);
}

static int parse_target(const char *text, struct target *t)
{
    t->width = t->height = 0;
    t->name = NULL;
    if (strncmp(text, "name=", 5) == 0) {
        t->name = text + 5;
        return 0;
    }
    if (sscanf(text, "%dx%d", &t->width, &t->height) != 2) {
        fprintf(stderr, "bad target: %s\n", text);
        return -1;
    }
    return 0;
}

/* Waits for the target; returns the time it showed, or -1. */
static double wait_for(Display *dpy, pid_t pid, const struct target *t, double start, double timeout,
                       double *splash_at)
{
    const Window root = DefaultRootWindow(dpy);
    const int fd = ConnectionNumber(dpy);
    while (now_ms() - start < timeout) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
        }
        int found = 0, splash = 0;
        look(dpy, root, 0, t, &found, &splash);
        const double at = now_ms();
        if (splash && splash_at && *splash_at < 0)
            *splash_at = at;
        if (found)
            return at;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "the program ended before its window showed\n");
            exit(3);
        }
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        struct timeval tv = {0, 2000};
        select(fd + 1, &in, NULL, NULL, &tv);
    }
    return -1;
}

static int usage(const char *self)
{
    fprintf(stderr, "usage: %s TIMEOUT_MS TARGET [--then COMMAND TARGET2] -- PROGRAM [ARGS...]\n", self);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 5)
        return usage(argv[0]);
    const double timeout = atof(argv[1]);
    struct target first, second;
    if (parse_target(argv[2], &first))
        return 1;
    const char *then = NULL;
    int at = 3;
    if (strcmp(argv[at], "--then") == 0) {
        if (argc < at + 4 || parse_target(argv[at + 2], &second))
            return usage(argv[0]);
        then = argv[at + 1];
        at += 3;
    }
    if (strcmp(argv[at], "--") != 0 || at + 1 >= argc)
        return usage(argv[0]);
    char **program = argv + at + 1;

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    /* Map and reparent events of top-level windows and window-manager frames
     * wake us; a short poll covers what happens below the frames. */
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(program[0], program);
        perror("exec");
        _exit(127);
    }

    double splash_at = -1, second_after = -1;
    const double first_at = wait_for(dpy, pid, &first, start, timeout, &splash_at);
    if (first_at >= 0 && then) {
        if (system(then) != 0)
            fprintf(stderr, "the command failed: %s\n", then);
        const double sent = now_ms();
        const double second_at = wait_for(dpy, pid, &second, sent, timeout, NULL);
        if (second_at >= 0)
            second_after = second_at - sent;
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    XCloseDisplay(dpy);
    if (first_at < 0 || (then && second_after < 0)) {
        printf("timeout\n");
        return 2;
    }
    printf("%.1f %.1f", first_at - start, splash_at < 0 ? -1.0 : splash_at - start);
    if (then)
        printf(" %.1f", second_after);
    printf("\n");
    return 0;
}
