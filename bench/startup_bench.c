/* Starts a program and reports how long it took until a window of its
 * appeared on the X server: viewable (mapped, and every ancestor mapped, so
 * a window manager's frame counts too) and either of the given client size
 * or of the given name.  With --return, once that window is there and holds
 * the keyboard focus, Return is pressed into it (XTest, as a keyboard does)
 * and the time from the press to a second window is reported too.  One
 * start per call; the program is killed after.  The X server should be
 * private: any window on it counts, so the call first waits until no
 * window of an earlier start is left on it.
 *
 * usage: hmx_bench_startup TIMEOUT_MS TARGET [--return TARGET2] -- PROGRAM [ARGS...]
 *   TARGET: WIDTHxHEIGHT or name=NAME (the window's _NET_WM_NAME)
 * prints: ms-to-window ms-to-splash ms-press-to-window2 start
 *   (splash: the first viewable 640x360 window, -1 when none was seen;
 *   press: -1 without --return; start: the wall-clock time of the start in
 *   ms since the epoch, to place the program's own log lines),
 *   or "timeout" and exit code 2.
 */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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

/* What one look at the window tree found. */
struct seen {
    Window found;  /* the target's window, or 0 */
    int splash;    /* a viewable 640x360 window */
    int any;       /* any viewable client window */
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

/* Walks the tree under w (viewable windows only) and records what it finds;
 * t may be NULL to look for leftovers only. */
static void look(Display *dpy, Window w, int depth, const struct target *t, struct seen *s)
{
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable)
            continue;
        /* Below a frame (depth 1) or an unmanaged top level: a client; the
         * window manager keeps a 1x1 window of its own mapped. */
        if ((depth >= 1 || a.override_redirect) && (a.width > 1 || a.height > 1))
            s->any = 1;
        if (a.width == 640 && a.height == 360)
            s->splash = 1;
        if (t && !s->found
            && (t->name ? name_is(dpy, children[i], t->name) : (a.width == t->width && a.height == t->height)))
            s->found = children[i];
        /* root, window manager frame, client: deeper windows are widgets. */
        if (depth < 2)
            look(dpy, children[i], depth + 1, t, s);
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

static void nap(Display *dpy, long usec)
{
    const int fd = ConnectionNumber(dpy);
    fd_set in;
    FD_ZERO(&in);
    FD_SET(fd, &in);
    struct timeval tv = {0, usec};
    select(fd + 1, &in, NULL, NULL, &tv);
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
    }
}

/* Waits for the target; returns its window and sets *at to the time it
 * showed, or returns 0. */
static Window wait_for(Display *dpy, pid_t pid, const struct target *t, double start, double timeout,
                       double *at, double *splash_at)
{
    const Window root = DefaultRootWindow(dpy);
    while (now_ms() - start < timeout) {
        struct seen s = {0, 0, 0};
        look(dpy, root, 0, t, &s);
        const double when = now_ms();
        if (s.splash && splash_at && *splash_at < 0)
            *splash_at = when;
        if (s.found) {
            *at = when;
            return s.found;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "the program ended before its window showed\n");
            exit(3);
        }
        /* Map and reparent events of top-level windows and window-manager
         * frames wake us; a short poll covers what happens below the frames. */
        nap(dpy, 2000);
    }
    return 0;
}

/* The windows of a killed program go when the server has noticed; a start
 * that found them would time nothing. */
static int wait_until_clear(Display *dpy, double timeout)
{
    const double start = now_ms();
    while (now_ms() - start < timeout) {
        struct seen s = {0, 0, 0};
        look(dpy, DefaultRootWindow(dpy), 0, NULL, &s);
        if (!s.any)
            return 0;
        nap(dpy, 5000);
    }
    return -1;
}

/* Whether the keyboard focus is on w or inside it. */
static int has_focus(Display *dpy, Window w)
{
    Window focus, root, parent, *children;
    unsigned int n;
    int revert;
    XGetInputFocus(dpy, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == w)
            return 1;
        if (!XQueryTree(dpy, focus, &root, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return 0;
        focus = parent;
    }
    return 0;
}

/* Asks the window manager to activate w, as a task bar does. */
static void activate(Display *dpy, Window w)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2; /* from a pager */
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(dpy);
}

/* Presses and releases Return once w holds the focus; returns the time of
 * the press, or -1 when w never got the focus. */
static double press_return(Display *dpy, Window w, double timeout)
{
    const double start = now_ms();
    int asked = 0;
    while (!has_focus(dpy, w)) {
        if (now_ms() - start > timeout)
            return -1;
        /* A window manager normally focuses a new dialog by itself. */
        if (!asked && now_ms() - start > 200) {
            activate(dpy, w);
            asked = 1;
        }
        nap(dpy, 1000);
    }
    const KeyCode key = XKeysymToKeycode(dpy, XK_Return);
    const double at = now_ms();
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
    XFlush(dpy);
    return at;
}

static int usage(const char *self)
{
    fprintf(stderr, "usage: %s TIMEOUT_MS TARGET [--return TARGET2] -- PROGRAM [ARGS...]\n", self);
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
    int then = 0;
    int at = 3;
    if (strcmp(argv[at], "--return") == 0) {
        if (argc < at + 3 || parse_target(argv[at + 1], &second))
            return usage(argv[0]);
        then = 1;
        at += 2;
    }
    if (strcmp(argv[at], "--") != 0 || at + 1 >= argc)
        return usage(argv[0]);
    char **program = argv + at + 1;

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    int ev_base, err_base, major, minor;
    if (then && !XTestQueryExtension(dpy, &ev_base, &err_base, &major, &minor)) {
        fprintf(stderr, "the X server has no XTest\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    if (wait_until_clear(dpy, 5000)) {
        fprintf(stderr, "windows of an earlier start are still on the display\n");
        return 1;
    }

    struct timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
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

    double first_at = -1, splash_at = -1, second_after = -1;
    const Window w = wait_for(dpy, pid, &first, start, timeout, &first_at, &splash_at);
    if (w && then) {
        const double pressed = press_return(dpy, w, timeout);
        double second_at;
        if (pressed < 0)
            fprintf(stderr, "the window never got the keyboard focus\n");
        else if (wait_for(dpy, pid, &second, pressed, timeout, &second_at, NULL))
            second_after = second_at - pressed;
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    XCloseDisplay(dpy);
    if (!w || (then && second_after < 0)) {
        printf("timeout\n");
        return 2;
    }
    printf("%.1f %.1f %.1f %.0f\n", first_at - start, splash_at < 0 ? -1.0 : splash_at - start, second_after,
           wall.tv_sec * 1e3 + wall.tv_nsec / 1e6);
    return 0;
}
