/* INI-style text files, read whole at open and changed in memory. The parser
 * and the writer see lines through one scanner, so the key line a write
 * changes is the one a search reads back. A changed text goes back to disk
 * through a temporary file in the same folder that is renamed over the file:
 * a failed write leaves the old file whole. */
#define _GNU_SOURCE
#define HMX_TRACE_MODULE "hmxutil_ini"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hmx_core.h"
#include "hmxutil_ini.h"
#include "hmxutil_string.h"

/* the file-layer modes the closing trace names */
#define MODE_TEXT_WRITE 0xF0000004u
#define MODE_TEXT_RDWR 0xF0000008u

struct HMXIni {
    char *path;
    char *original; /* the text as read */
    uint32_t originalLength;
    char *text; /* the working text, NUL-terminated */
    uint32_t length;
    uint32_t position; /* parse position, an offset into text */
    int64_t fileSize;  /* at open */
    uint32_t size;     /* the padded size, when padding */
    uint8_t changed;
    uint8_t padding;
    HMXIniOptions options;
};

/* Serialises the write-back of all handles of this process. */
static pthread_mutex_t inilock = PTHREAD_MUTEX_INITIALIZER;

/* One line of the text, as offsets. */
typedef struct IniLine {
    uint32_t end;  /* the line feed, or the end of the text */
    uint32_t next; /* just after the line feed */
    int hasLineFeed;
    int isKey;
    uint32_t keyStart, keyLength;
    uint32_t valueStart, valueEnd; /* the value without blanks before it or CRs after it */
} IniLine;

static int is_comment_char(char c)
{
    return c == '[' || c == ';' || c == '#';
}

/* Scans the line that starts at offset start. */
static void scan_line(const char *text, uint32_t length, uint32_t start, IniLine *line)
{
    const char *lf = memchr(text + start, '\n', length - start);
    memset(line, 0, sizeof(*line));
    line->end = lf ? (uint32_t)(lf - text) : length;
    line->hasLineFeed = lf != NULL;
    line->next = lf ? line->end + 1 : length;
    uint32_t equals = UINT32_MAX;
    for (uint32_t i = start; i < line->end; i++) {
        if (is_comment_char(text[i]))
            return;
        if (text[i] == '=' && equals == UINT32_MAX)
            equals = i;
    }
    if (equals == UINT32_MAX)
        return;
    line->isKey = 1;
    uint32_t p = start;
    while (p < equals && isspace((unsigned char)text[p]))
        p++;
    line->keyStart = p;
    while (p < equals && text[p] != ' ' && text[p] != '\t')
        p++;
    line->keyLength = p - line->keyStart;
    p = equals + 1;
    while (p < line->end && (text[p] == ' ' || text[p] == '\t'))
        p++;
    line->valueStart = p;
    uint32_t e = line->end;
    while (e > p && text[e - 1] == '\r')
        e--;
    line->valueEnd = e;
}

static uint32_t skip_space(const char *text, uint32_t length, uint32_t p)
{
    while (p < length && isspace((unsigned char)text[p]))
        p++;
    return p;
}

/* The parser's step: the line at the parse position, which then moves on.
 * 0 at the end of the text (line->isKey is then 0). */
static int parse_next(HMXIni *ini, IniLine *line)
{
    const char *t = ini->text;
    uint32_t pos = ini->position;
    memset(line, 0, sizeof(*line));
    if (pos > 0 && pos >= ini->length)
        return 0;
    if (!memchr(t + pos, '=', ini->length - pos) && !memchr(t + pos, '\n', ini->length - pos)) {
        ini->position = ini->length;
        return 0;
    }
    pos = skip_space(t, ini->length, pos);
    scan_line(t, ini->length, pos, line);
    ini->position = skip_space(t, ini->length, line->next);
    if (line->isKey)
        return 1;
    /* a section, comment or other line: the last one ends the parse */
    return line->hasLineFeed;
}

/* Copies n bytes into a buffer of size bytes, cut to fit and terminated. */
static void copy_cut(char *out, uint32_t size, const char *from, uint32_t n)
{
    if (n >= size)
        n = size - 1;
    memcpy(out, from, n);
    out[n] = '\0';
}

int HMXUtil_INIParseLine(HMXIni *ini, char *key, uint32_t keySize, char *value,
                         uint32_t valueSize, uint8_t *isKey)
{
    /* whatever happens, the outputs read as "no key line" */
    if (isKey)
        *isKey = 0;
    if (key && keySize)
        key[0] = '\0';
    if (value && valueSize)
        value[0] = '\0';
    if (!ini || !ini->text || !key || !value || !isKey || keySize == 0 || valueSize == 0) {
        HMX_TRACE_E("Invalid argument\n");
        return 0;
    }
    IniLine line;
    int more = parse_next(ini, &line);
    *isKey = (uint8_t)line.isKey;
    if (line.isKey) {
        copy_cut(key, keySize, ini->text + line.keyStart, line.keyLength);
        copy_cut(value, valueSize, ini->text + line.valueStart, line.valueEnd - line.valueStart);
    }
    return more;
}

int HMXUtil_INISearch(HMXIni *ini, const char *key, char *value, uint32_t valueSize)
{
    if (!ini || !key || !value || valueSize == 0) {
        HMX_TRACE_E("Invalid argument\n");
        return 0;
    }
    value[0] = '\0';
    int found = 0;
    size_t keyLength = strlen(key);
    IniLine line;
    while (ini->text && !found) {
        int more = parse_next(ini, &line);
        if (line.isKey && line.keyLength == keyLength &&
            memcmp(ini->text + line.keyStart, key, keyLength) == 0) {
            copy_cut(value, valueSize, ini->text + line.valueStart,
                     line.valueEnd - line.valueStart);
            found = 1;
        }
        if (!more)
            break;
    }
    ini->position = 0;
    return found;
}

HMXIni *HMXUtil_INIReset(HMXIni *ini)
{
    if (ini)
        ini->position = 0;
    return ini;
}

/* The first key line whose key is key, as the parser reads it: 1 and the
 * line when there is one. */
static int find_key(const HMXIni *ini, const char *key, IniLine *line)
{
    size_t keyLength = strlen(key);
    for (uint32_t start = 0; start < ini->length; start = line->next) {
        scan_line(ini->text, ini->length, start, line);
        if (line->isKey && line->keyLength == keyLength &&
            memcmp(ini->text + line->keyStart, key, keyLength) == 0)
            return 1;
    }
    return 0;
}

/* What a key line cannot hold and still read back as written. */
static int key_is_writable(const char *key)
{
    for (const char *p = key; *p; p++)
        if (isspace((unsigned char)*p) || *p == '=' || is_comment_char(*p))
            return 0;
    return 1;
}

static int value_is_writable(const char *value)
{
    for (const char *p = value; *p; p++)
        if (*p == '\r' || *p == '\n' || is_comment_char(*p))
            return 0;
    return 1;
}

/* Appends n bytes at *at. */
static char *put(char *at, const char *from, size_t n)
{
    memcpy(at, from, n);
    return at + n;
}

int HMXUtil_INIWrite(HMXIni *ini, const char *key, const char *value)
{
    if (!ini || !key || !value) {
        HMX_TRACE_E("Not opened or NULL argument\n");
        return 0;
    }
    if (!ini->options.writable) {
        HMX_TRACE_E("No writable attribute!\n");
        return 0;
    }
    if (!*key) {
        HMX_TRACE_E("Length of 'key' is zero!\n");
        return 0;
    }
    if (!key_is_writable(key) || !value_is_writable(value)) {
        HMX_TRACE_E("'%s = %s' would not read back as written\n", key, value);
        return 0;
    }
    ini->position = 0;
    size_t keyLength = strlen(key), valueLength = strlen(value);
    IniLine line;
    int found = ini->text && find_key(ini, key, &line);
    uint64_t need;
    if (found)
        need = (uint64_t)ini->length - (line.valueEnd - line.valueStart) + valueLength +
               !line.hasLineFeed;
    else
        need = (uint64_t)ini->length + 1 + keyLength + 3 + valueLength + 1;
    if (need >= HMX_INI_MAX_FILE) {
        HMX_TRACE_E("Text would grow to %llu bytes, more than a file may hold\n",
                    (unsigned long long)need);
        return 0;
    }
    char *text = HMX_MALLOC_RAW(need + 1);
    if (!text) {
        HMX_TRACE_E("malloc (%d) error!\n", (int)(need + 1));
        return 0;
    }
    char *at = text;
    if (found) {
        /* only the value changes; every byte after it stays */
        at = put(at, ini->text, line.valueStart);
        at = put(at, value, valueLength);
        at = put(at, ini->text + line.valueEnd, ini->length - line.valueEnd);
        if (!line.hasLineFeed)
            at = put(at, "\n", 1);
    } else {
        if (ini->length)
            at = put(at, ini->text, ini->length);
        if (ini->length && ini->text[ini->length - 1] != '\n')
            at = put(at, "\n", 1);
        at = put(at, key, keyLength);
        at = put(at, " = ", 3);
        at = put(at, value, valueLength);
        at = put(at, "\n", 1);
    }
    *at = '\0';
    HMX_FREE(ini->text);
    ini->text = text;
    ini->length = (uint32_t)(at - text);
    ini->changed = 1;
    return 1;
}

static void free_handle(HMXIni *ini)
{
    HMX_FREE(ini->path);
    HMX_FREE(ini->original);
    HMX_FREE(ini->text);
    HMX_FREE(ini);
}

/* Reads the whole file into a new handle. */
static HMXIni *open_file(const char *path)
{
    HMXFile *f = HMX_FileOpen(path, HMX_FILE_READ | HMX_FILE_TEXT);
    if (!f) {
        HMX_TRACE_E("Opening (%s) failed! (%d: %s\n", path, errno, strerror(errno));
        return NULL;
    }
    int64_t size = HMX_FileSize(f);
    if (size < 0 || size >= HMX_INI_MAX_FILE) {
        HMX_TRACE_E("Failed to handle %s due to too large size (%d bytes)\n", path,
                    size > INT32_MAX ? INT32_MAX : (int)size);
        HMX_FileClose(f);
        return NULL;
    }
    HMXIni *ini = HMX_MALLOC(sizeof(*ini));
    if (!ini) {
        HMX_FileClose(f);
        return NULL;
    }
    ini->fileSize = size;
    ini->path = HMXUtilStrdup(path);
    if (size > 0) {
        ini->text = HMX_MALLOC(size + 1);
        if (ini->text) {
            size_t n = HMX_FileRead(f, ini->text, (size_t)size);
            /* a zero-padded file reads as its text */
            ini->length = (uint32_t)strnlen(ini->text, n);
            ini->original = HMXUtilStrdupn(ini->text, ini->length);
            ini->originalLength = ini->length;
        }
    }
    HMX_FileClose(f);
    if (!ini->path || (size > 0 && (!ini->text || !ini->original))) {
        HMX_TRACE_E("Out of memory for %s\n", path);
        free_handle(ini);
        return NULL;
    }
    return ini;
}

HMXIni *HMXUtil_INIOpen(const char *path)
{
    return HMXUtil_INIOpenEx(path, NULL);
}

/* A writable file that does not exist yet is made empty, its folder first. */
static void create_missing(const char *path)
{
    if (access(path, F_OK) == 0)
        return;
    const char *slash = strrchr(path, '/');
    if (slash && slash != path) {
        char *folder = HMXUtilStrdupn(path, (uint32_t)(slash - path));
        if (folder && access(folder, R_OK) != 0 && mkdir(folder, 0755) != 0)
            HMX_TRACE_E("mkdir (%s) failed! (%d: %s)\n", folder, errno, strerror(errno));
        HMX_FREE(folder);
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
}

HMXIni *HMXUtil_INIOpenEx(const char *path, const HMXIniOptions *options)
{
    if (!path) {
        HMX_TRACE_E("Invalid argument\n");
        return NULL;
    }
    if (options && options->writable)
        create_missing(path);
    HMXIni *ini = open_file(path);
    if (!ini || !options)
        return ini;
    ini->options = *options;
    if (!options->writable)
        return ini;
    if (options->fixedSize <= 0) {
        ini->size = (uint32_t)ini->fileSize;
        return ini;
    }
    int64_t size = options->fixedSize > ini->fileSize ? options->fixedSize : ini->fileSize;
    size = (size + HMX_INI_BLOCK - 1) / HMX_INI_BLOCK * HMX_INI_BLOCK;
    if (size >= HMX_INI_MAX_FILE) {
        /* such a file could not be opened again */
        HMX_TRACE_E("Fixed size %d of %s is too large\n", options->fixedSize, path);
        free_handle(ini);
        return NULL;
    }
    ini->size = (uint32_t)size;
    ini->padding = 1;
    return ini;
}

static int write_all(int fd, const char *data, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return -1;
        data += w;
        n -= (size_t)w;
    }
    return 0;
}

static int write_padding(int fd, uint32_t n)
{
    static const char zeros[HMX_INI_BLOCK];
    while (n > 0) {
        uint32_t part = n < sizeof(zeros) ? n : (uint32_t)sizeof(zeros);
        if (write_all(fd, zeros, part) < 0)
            return -1;
        n -= part;
    }
    return 0;
}

/* Writes the text and the padding into a new file beside target and renames
 * it over target. Called under inilock. */
static int32_t replace_file(const HMXIni *ini, const char *target, uint32_t padding)
{
    size_t n = strlen(target);
    char *temp = HMX_MALLOC(n + 8);
    if (!temp)
        return HMX_ERR_NOMEM;
    memcpy(temp, target, n);
    memcpy(temp + n, ".XXXXXX", 8);
    int fd = mkstemp(temp);
    if (fd < 0) {
        HMX_TRACE_E("Creating (%s) failed! (%d: %s)\n", temp, errno, strerror(errno));
        HMX_FREE(temp);
        return HMX_ERR_CREATE;
    }
    struct stat st;
    fchmod(fd, stat(target, &st) == 0 ? (st.st_mode & 07777) : 0644);
    int failed = write_all(fd, ini->text, ini->length) < 0 || write_padding(fd, padding) < 0 ||
                 fsync(fd) < 0;
    failed |= close(fd) < 0;
    if (failed || rename(temp, target) < 0) {
        HMX_TRACE_E("Writing (%s) failed! (%d: %s)\n", target, errno, strerror(errno));
        unlink(temp);
        HMX_FREE(temp);
        return HMX_ERR_WRITE;
    }
    HMX_FREE(temp);
    /* the rename itself reaches the disk with the folder */
    const char *slash = strrchr(target, '/');
    char *folder = slash ? HMXUtilStrdupn(target, (uint32_t)(slash - target + 1)) : NULL;
    int dirFd = open(folder ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    HMX_FREE(folder);
    return HMX_OK;
}

static int32_t write_back(const HMXIni *ini)
{
    int64_t pad = ini->padding ? (int64_t)ini->size - ini->length : 0;
    uint32_t padding = pad > 0 ? (uint32_t)pad : 0;
    /* a link is written through, as an in-place write would */
    char resolved[PATH_MAX];
    const char *target = realpath(ini->path, resolved) ? resolved : ini->path;

    pthread_mutex_lock(&inilock);
    int lockFd = -1;
    if (ini->options.lock) {
        lockFd = open(target, O_RDONLY | O_CLOEXEC);
        if (lockFd >= 0 && flock(lockFd, LOCK_EX) < 0)
            HMX_TRACE_E("flock (%s) failed! (%d: %s)\n", target, errno, strerror(errno));
    }
    int32_t ret = replace_file(ini, target, padding);
    if (lockFd >= 0) {
        flock(lockFd, LOCK_UN);
        close(lockFd);
    }
    pthread_mutex_unlock(&inilock);
    if (ret == HMX_OK)
        HMX_TRACE_I("Closing '%s' - fixed: %d(%d bytes), padding: %d, fpmode: 0x%X\n", ini->path,
                    ini->padding, (int)ini->size, (int)padding,
                    ini->padding ? MODE_TEXT_RDWR : MODE_TEXT_WRITE);
    return ret;
}

int HMXUtil_INIClose(HMXIni *ini)
{
    if (!ini)
        return 0;
    int32_t ret = HMX_OK;
    int differs = ini->length != ini->originalLength ||
                  (ini->length > 0 && memcmp(ini->text, ini->original, ini->length) != 0);
    if (ini->changed && differs)
        ret = write_back(ini);
    free_handle(ini);
    return ret;
}
