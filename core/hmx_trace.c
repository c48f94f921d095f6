/* Levelled trace with a module:level filter, to standard output, a trace file
 * and a callback. The filter and the outputs are read without a lock: set them
 * before other threads trace. */
#include <ctype.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hmx_file.h"
#include "hmx_string.h"
#include "hmx_trace.h"

/* Formats trace lines and hands them to the outputs that are switched on. HMX_TraceSet turns a
   list such as "hmxbuffer:4,*:1" into a table of modules and levels, and HMX_Trace looks each line
   up there before it spends time on formatting. The text is built in one of a ring of static line
   buffers, so tracing itself allocates nothing. A hex dump bypasses filter and outputs and goes
   straight to standard output. */
#define PIECE_MAX 127

/* Indexed by level, so the order must follow the level numbers. */
static const char *const kLevelText[] = {"NONE ", "ERROR", "INFO ", "DEBUG", "TRACE"};

static HMXTraceModule s_modules[HMX_TRACE_MODULES];
static uint8_t s_toStdout = 1;
static HMXFile *s_traceFile;
static HMXTraceCallback s_callback;
static int s_color;

static char s_lines[HMX_TRACE_BUFFERS][HMX_TRACE_LINE_SIZE];
static _Atomic uint64_t s_lineCounter;

/* A failing trace-file write traces in turn; this keeps it from recursing. */
static _Thread_local int s_inTrace;

static const char *level_text(int level)
{
    if (level >= 0 && level <= HMX_TRACE_TRACE)
        return kLevelText[level];
    return "?????";
}

/* The first entry naming the module (or "*") decides; no entry, no line. */
static int trace_allowed(const char *module, int level)
{
    for (int i = 0; i < HMX_TRACE_MODULES; i++) {
        const HMXTraceModule *m = &s_modules[i];
        if (m->name[0] == '\0')
            continue;
        /* Order in the list matters. With "hmxbuffer:4,*:1" hmxbuffer gets levels up to 4 and all
           other modules level 1; with "*" in front, the later entry would never be reached. */
        if (strcmp(m->name, module) == 0 || strcmp(m->name, "*") == 0)
            return (unsigned int)level <= m->level;
    }
    return 0;
}

char *HMX_TraceGetBuf(void)
{
    /* The atomic count gives threads that trace at the same time different buffers. A buffer is
       used again after HMX_TRACE_BUFFERS further lines. */
    uint64_t n = atomic_fetch_add(&s_lineCounter, 1) + 1;
    return s_lines[n % HMX_TRACE_BUFFERS];
}

void HMX_Trace(const char *module, int level, const char *file, int line,
               const char *function, const char *format, ...)
{
    if (level == 0)
        return;
    if (!module)
        module = "none";
    if (!trace_allowed(module, level))
        return;

    char *buf = HMX_TraceGetBuf();
    int n = snprintf(buf, HMX_TRACE_LINE_SIZE, "%011llu %s:[%s] %s:%d (%s) : ",
                     (unsigned long long)HMX_GetSystemTick(), level_text(level), module,
                     file ? file : "", line, function ? function : "");
    if (n < 0)
        return;
    /* snprintf returns the full length even when it had to cut the prefix. Without this test the
       remaining size would wrap round to a huge value. */
    if (n < HMX_TRACE_LINE_SIZE && format) {
        va_list ap;
        va_start(ap, format);
        vsnprintf(buf + n, HMX_TRACE_LINE_SIZE - (size_t)n, format, ap);
        va_end(ap);
    }

    if (s_toStdout) {
        if (level == HMX_TRACE_ERROR)
            fprintf(stdout, "\33[31m%s\33[0m", buf);
        else
            fputs(buf, stdout);
    }
    if (s_traceFile && !s_inTrace) {
        s_inTrace = 1;
        HMX_FileTextWrite(s_traceFile, buf);
        s_inTrace = 0;
    }
    /* The callback gets the ring buffer itself, so it must copy the text if it wants to keep it. */
    if (s_callback)
        s_callback(buf);
}

void HMX_TraceSet(const char *list)
{
    if (!list)
        return;
    /* Always shown: the filter decides what the rest of the run prints. */
    fprintf(stdout, "%08u %s:%d (%s) : %s\n", (unsigned int)HMX_GetSystemTick(),
            HMX_SRC_FILE, 197, "HMX_TraceSet", list);

    /* The new list replaces the old one completely. An empty list leaves no entry and so silences
       all modules. */
    memset(s_modules, 0, sizeof(s_modules));
    int filled = 0;
    const char *piece = list;
    while (filled < HMX_TRACE_MODULES) {
        const char *comma = strchr(piece, ',');
        size_t length = comma ? (size_t)(comma - piece) : strlen(piece);
        char text[PIECE_MAX + 1];
        if (length > PIECE_MAX)
            length = PIECE_MAX;
        memcpy(text, piece, length);
        text[length] = '\0';

        /* A piece without a colon ends the parsing; entries before it stay, those after it are
           ignored. */
        char *colon = strchr(text, ':');
        if (!colon)
            break;
        *colon = '\0';
        HMXTraceModule *m = &s_modules[filled++];
        size_t nameLength = strlen(text);
        if (nameLength > HMX_TRACE_NAME_SIZE - 1)
            nameLength = HMX_TRACE_NAME_SIZE - 1;
        memcpy(m->name, text, nameLength);
        m->name[nameLength] = '\0';
        long level = strtol(colon + 1, NULL, 10);
        /* Text that is not a number reads as 0 and is raised to 1, so a module named in the list
           shows at least its errors. */
        m->level = level < 1 ? 1u : (unsigned int)level;

        if (!comma)
            break;
        piece = comma + 1;
    }
}

int HMX_TraceInit(const char *path)
{
    HMXFile *f = HMX_FileOpen(path, HMX_FILE_CREATE | HMX_FILE_WRITE | 0xF0000000u);
    if (!f) {
        fprintf(stdout, "%s trace file open failed\n", path ? path : "(null)");
        return -1;
    }
    /* The old file is closed only once the new one is open, so a failed call leaves the current
       trace file in use. */
    if (s_traceFile)
        HMX_FileClose(s_traceFile);
    s_traceFile = f;
    return 0;
}

void HMX_TraceDeinit(void)
{
    if (!s_traceFile)
        return;
    HMX_FileClose(s_traceFile);
    s_traceFile = NULL;
}

void HMX_TraceSetCB(HMXTraceCallback callback, uint8_t toStdout)
{
    s_callback = callback;
    s_toStdout = toStdout;
}

void HMX_TraceColor(int flag)
{
    s_color = flag;
}

void HMX_Hexdump(const void *data, uint32_t length, const char *label, int number)
{
    const uint8_t *bytes = data;
    fprintf(stdout, "%s:%d Hex Dump:\n", label ? label : "", number);
    if (!bytes)
        return;
    for (uint32_t offset = 0; offset < length; offset += 16) {
        /* A usual row takes 5 characters of offset, 48 of hex, 2 spaces and 16 of text, 71 in all,
           which leaves room for longer offsets. */
        char line[80];
        int n = snprintf(line, sizeof(line), "%03d: ", (int)offset);
        /* Missing bytes of the last row are filled with three blanks each to keep the text column
           aligned: 20 bytes give a second row of 4 values and 12 gaps. */
        for (uint32_t i = 0; i < 16; i++) {
            if (offset + i < length)
                n += snprintf(line + n, sizeof(line) - (size_t)n, "%02x ", bytes[offset + i]);
            else
                n += snprintf(line + n, sizeof(line) - (size_t)n, "   ");
        }
        n += snprintf(line + n, sizeof(line) - (size_t)n, "  ");
        for (uint32_t i = 0; i < 16 && offset + i < length && n < (int)sizeof(line) - 1; i++) {
            /* Kept unsigned, since isprint is not defined for negative values other than EOF. */
            uint8_t c = bytes[offset + i];
            line[n++] = isprint(c) ? (char)c : '.';
        }
        line[n] = '\0';
        fprintf(stdout, "%s\n", line);
    }
}

const char *HMX_GetEnv(const char *name)
{
    return name ? getenv(name) : NULL;
}
