/* Files, directories and attributes over stdio, with one mode-bit scheme. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "hmx_file.h"
#include "hmx_mem.h"
#include "hmx_trace.h"

/* Wraps stdio streams, directory handles and volume queries so that failures are mostly traced
   here and returned as simple values. HMX_FileOpen turns mode bits into a stdio mode, and the
   handle it returns is the stdio stream itself. The line editor at the end builds on these
   wrappers: it appends a line in place, but removes lines by copying the rest to a temporary file,
   syncing that and renaming it over the original. */
#define HMX_TRACE_MODULE "hmxfile"

#define EDIT_LINE_MAX 256 /* lines of at most 255 characters */
/* Room for a text of up to 126 characters with its newline and terminator. */
#define EDIT_PUT_MAX 128

struct HMXDir {
    DIR *dir;
    void *buffer;
};

static inline int is_text(uint32_t mode)
{
    return (mode & HMX_FILE_TEXT) != 0;
}

/* Open with O_APPEND and no creation: the stdio "a" modes would create. */
static FILE *open_append_existing(const char *path, int readToo)
{
    int fd = open(path, (readToo ? O_RDWR : O_WRONLY) | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    /* fdopen neither creates nor truncates, and its mode must agree with the flags given to open.
       Until it succeeds the descriptor is still ours, hence the close on failure. */
    FILE *f = fdopen(fd, readToo ? "a+" : "a");
    if (!f)
        close(fd);
    return f;
}

/* A failed seek is traced but the stream stays open. For append streams this moves only the
   reading position, as their writes go to the end regardless. */
static void seek_start(FILE *f)
{
    if (fseeko(f, 0, SEEK_SET) != 0)
        HMX_TRACE_E("fseek(%X, 0, SEEK_SET) errno(%d:%s) fd(%d)\n", (unsigned)(uintptr_t)f,
                    errno, strerror(errno), fileno(f));
}

/* RDWR is tested before READ and READ before WRITE, so with several set the first one decides. The
   caller owns the result and ends it with HMX_FileClose. */
HMXFile *HMX_FileOpen(const char *path, uint32_t mode)
{
    FILE *f = NULL;
    const int text = is_text(mode);
    const int create = (mode & HMX_FILE_CREATE) != 0;
    const int append = (mode & HMX_FILE_APPEND) != 0;
    /* Set by the branches that leave failure to the shared check below; the others trace and
       return by themselves. */
    int commonTrace = 0;

    if (!path) {
        HMX_TRACE_E("invalid mode(%d)\n", (int)mode);
        return NULL;
    }

    if (create && (mode & HMX_FILE_RDWR)) {
        /* Adding READ or APPEND is what preserves existing contents: CREATE with RDWR alone takes
           the other path and empties the file. */
        if (mode & (HMX_FILE_READ | HMX_FILE_APPEND)) {
            if (append) {
                /* Read anywhere, but every write lands at the end. */
                f = fopen(path, "a+b");
                if (f)
                    seek_start(f);
            } else {
                /* Tried first because w+b would truncate a file that is already there; w+b runs
                   only when this open fails. */
                f = fopen(path, "r+b");
                if (f)
                    seek_start(f);
                else
                    f = fopen(path, "w+b");
            }
        } else {
            f = fopen(path, text ? "wt" : "w+b");
        }
        if (!f) {
            HMX_TRACE_E("open (%s) errno(%d:%s)\n", path, errno, strerror(errno));
            return NULL;
        }
    } else if (create && (mode & HMX_FILE_READ)) {
        f = fopen(path, "rb");
        commonTrace = 1;
    } else if (create && (mode & HMX_FILE_WRITE)) {
        if (append) {
            f = fopen(path, "ab");
            if (f)
                seek_start(f);
        } else {
            f = fopen(path, text ? "wt" : "wb");
        }
        if (!f) {
            HMX_TRACE_E("open (%s) errno(%d:%s)\n", path, errno, strerror(errno));
            return NULL;
        }
    } else if (create) {
        HMX_TRACE_E("invalid mode(%d)\n", (int)mode);
        return NULL;
    } else if (mode & HMX_FILE_RDWR) {
        f = append ? open_append_existing(path, 1) : fopen(path, text ? "r+" : "r+b");
        commonTrace = 1;
    } else if (mode & HMX_FILE_READ) {
        f = fopen(path, text ? "r" : "rb");
        commonTrace = 1;
    } else if (mode & HMX_FILE_WRITE) {
        /* Without APPEND an existing file is emptied here. */
        f = append ? open_append_existing(path, 0) : fopen(path, text ? "w" : "wb");
        commonTrace = 1;
    } else {
        HMX_TRACE_E("invalid mode(%d)\n", (int)mode);
        return NULL;
    }

    if (!f && commonTrace) {
        HMX_TRACE_E("file(%s) open errno(%d) str(%s)\n", path, errno, strerror(errno));
        return NULL;
    }
    HMX_TRACE_D("file(%s) open handle(%x)\n", path, (unsigned)(uintptr_t)f);
    return f;
}

HMXFile *HMX_fopen(const char *path, const char *mode)
{
    return fopen(path, mode);
}

void HMX_FileClose(HMXFile *file)
{
    if (!file)
        return;
    /* Fetched before fclose, after which the stream may no longer be touched, so that the trace
       can still name it. */
    int fd = fileno(file);
    if (fclose(file) != 0)
        HMX_TRACE_E("close errno(%d), fd(%d)\n", errno, fd);
}

int HMX_FileSeek(HMXFile *file, int64_t offset, int origin)
{
    if (!file)
        return -1;
    /* 1 means the current position and 2 the end; any other value counts from the start. */
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (fseeko(file, (off_t)offset, whence) != 0) {
        HMX_TRACE_E("seek errno(%d), fd(%d)\n", errno, fileno(file));
        return -1;
    }
    return 0;
}

int64_t HMX_FileTell(HMXFile *file)
{
    if (!file)
        return -1;
    off_t pos = ftello(file);
    if (pos < 0)
        HMX_TRACE_E("errno(%d)\n", errno);
    return (int64_t)pos;
}

size_t HMX_FileRead(HMXFile *file, void *buffer, size_t length)
{
    if (!file || !buffer)
        return 0;
    /* An element size of 1 makes the result a byte count. A partial read, normal near the end of a
       file, is traced as information, and a read that gets nothing as an error. */
    size_t got = fread(buffer, 1, length, file);
    if (got != length) {
        int level = got == 0 ? HMX_TRACE_ERROR : HMX_TRACE_INFO;
        HMX_TRACE(level, "err(%s) errno(%d) ferr(%d) iseof(%d) toread(%d) != read(%d)\n",
                  strerror(errno), errno, ferror(file), feof(file), (int)length, (int)got);
    }
    return got;
}

int HMX_FileReadChar(HMXFile *file)
{
    if (!file)
        return EOF;
    int c = fgetc(file);
    if (c == EOF)
        HMX_TRACE_D("err(%s) errno(%d) ferr(%d) iseof(%d)\n", strerror(errno), errno,
                    ferror(file), feof(file));
    return c;
}

char *HMX_FileReadLine(HMXFile *file, char *buffer, int size)
{
    if (!file || !buffer || size <= 0)
        return NULL;
    /* Stores at most size - 1 characters and keeps the newline when it fits, so a longer line
       arrives over several calls. */
    char *line = fgets(buffer, size, file);
    if (!line)
        HMX_TRACE_D("err(%s) errno(%d) ferr(%d) iseof(%d)\n", strerror(errno), errno,
                    ferror(file), feof(file));
    return line;
}

char *HMX_fgets(char *buffer, int size, HMXFile *file)
{
    return fgets(buffer, size, file);
}

int HMX_FileTextWrite(HMXFile *file, const char *text)
{
    if (!file || !text)
        return -1;
    int r = fputs(text, file);
    if (r < 0) {
        HMX_TRACE_E("err(%s) errno(%d) ferr(%d) iseof(%d)\n", strerror(errno), errno,
                    ferror(file), feof(file));
        return -1;
    }
    /* Any non-negative value means success; it is not a length. */
    return r;
}

size_t HMX_FileWrite(HMXFile *file, const void *data, size_t length)
{
    if (!file || !data)
        return 0;
    /* The data may still sit in the stdio buffer, so a full count does not prove it reached the
       disk; HMX_FileSync does the flushing. */
    size_t put = fwrite(data, 1, length, file);
    if (put != length)
        HMX_TRACE_E("err(%s) fd(%d) errno(%d:%s) ferr(%d) iseof(%d) toWrite(%d) written(%d)\n",
                    strerror(errno), fileno(file), errno, strerror(errno), ferror(file),
                    feof(file), (int)length, (int)put);
    return put;
}

int64_t HMX_FileSize(HMXFile *file)
{
    if (!file)
        return -1;
    /* Measuring moves the shared position to the end and back, so no other thread may use the
       stream meanwhile. At position 100 of a 4000-byte file the result is 4000 and the position is
       100 again. */
    off_t start = ftello(file);
    if (start < 0)
        HMX_TRACE_E("tell err\n");
    if (fseeko(file, 0, SEEK_END) != 0)
        HMX_TRACE_E("seek end err\n");
    off_t size = ftello(file);
    if (size < 0)
        HMX_TRACE_E("tell err\n");
    if (fseeko(file, start < 0 ? 0 : start, SEEK_SET) != 0)
        HMX_TRACE_E("seek set offset(%d) err\n", (int)start);
    off_t back = ftello(file);
    if (back < 0)
        HMX_TRACE_E("tell err\n");
    if (back != start)
        HMX_TRACE_E("errno(%d)\n", errno);
    return (int64_t)size;
}

int HMX_FileTruncate(HMXFile *file, int64_t length)
{
    if (!file)
        return -1;
    fflush(file); /* buffered bytes past the new end would grow it again */
    /* The stream position does not move. After cutting to 100 bytes with the position at 500, a
       write on a stream without append leaves a gap of zeros. */
    int r = ftruncate(fileno(file), (off_t)length);
    if (r != 0)
        HMX_TRACE_E("size:%d, errno(%d)\n", (int)length, errno);
    return r;
}

int HMX_FileSync(HMXFile *file)
{
    if (!file)
        return -1;
    int r = fflush(file);
    /* fsync sees only what has reached the kernel, so the stdio buffer must be flushed first; if
       that fails, fsync is skipped. */
    if (r == 0)
        r = fsync(fileno(file));
    if (r != 0)
        HMX_TRACE_E("fflush + fsync errno(%d)\n", errno);
    return r;
}

HMXDir *HMX_FileOpenDir(const char *path)
{
    HMXDir *dir = HMX_MALLOC(sizeof(HMXDir));
    if (!dir) {
        HMX_TRACE_E("Out of memory\n");
        return NULL;
    }
    /* A null path takes the same failure path as a directory that cannot be opened, so the wrapper
       is freed in both cases. */
    dir->dir = path ? opendir(path) : NULL;
    if (!dir->dir) {
        HMX_TRACE_E("errno(%d)\n", errno);
        HMX_FREE(dir);
        return NULL;
    }
    return dir;
}

const char *HMX_FileReadDir(HMXDir *dir)
{
    if (!dir || !dir->dir)
        return NULL;
    struct dirent *entry = readdir(dir->dir);
    /* The name belongs to the directory stream and may be overwritten by the next read or lost at
       close, so copy it to keep it. The entries . and .. are not filtered out. */
    return entry ? entry->d_name : NULL;
}

int HMX_FileCloseDir(HMXDir *dir)
{
    if (!dir)
        return -1;
    int r = closedir(dir->dir);
    if (r != 0)
        HMX_TRACE_E("errno(%d)\n", errno);
    HMX_FREE(dir->buffer);
    HMX_FREE(dir);
    return r;
}

HMXDir *HMX_FileResetDir(HMXDir *dir)
{
    return dir;
}

int HMX_GetFileAttr(const char *path, HMXFileAttr *attr)
{
    struct stat st;
    if (!path || !attr)
        return -1;
    /* Follows symbolic links, so the target is described. On failure attr is left unwritten. */
    int r = stat(path, &st);
    if (r != 0)
        return r;
    attr->isDir = S_ISDIR(st.st_mode) ? 1 : 0;
    attr->accessTime = (int64_t)st.st_atime;
    attr->size = (int64_t)st.st_size;
    return 0;
}

int HMX_FileExist(const char *path, int accessMode)
{
    /* 0 means the access is granted and -1 that it is not, so the result must not be tested as a
       truth value. */
    return path ? access(path, accessMode) : -1;
}

int HMX_MakeDir(const char *path)
{
    /* Creates one level only and fails if the directory exists; the process umask can remove bits
       from 0775. */
    return path ? mkdir(path, 0775) : -1;
}

int HMX_Truncate(const char *path, int64_t length)
{
    return path ? truncate(path, (off_t)length) : -1;
}

/* A file that does not exist yet is measured on its folder's volume. */
static int volume_stat(const char *path, struct statvfs *vfs)
{
    if (!path)
        return -1;
    if (statvfs(path, vfs) == 0)
        return 0;
    /* dirname may modify its argument, so it gets a copy. For /rec/a.avi the second try is /rec,
       and for a bare a.avi it is the current directory. Only one level is climbed, so a missing
       folder still fails. */
    char copy[4096];
    /* A result of 4096 or more means the path was cut, and a cut path could name another folder. */
    if (snprintf(copy, sizeof(copy), "%s", path) >= (int)sizeof(copy))
        return -1;
    return statvfs(dirname(copy), vfs);
}

int64_t HMX_GetDiskSize(const char *path)
{
    struct statvfs vfs;
    if (volume_stat(path, &vfs) != 0) {
        HMX_TRACE_E("statvfs(%s) errno(%d)\n", path ? path : "(null)", errno);
        return -1;
    }
    return (int64_t)vfs.f_blocks * (int64_t)vfs.f_frsize;
}

int64_t HMX_GetFreeDiskSpace(const char *path)
{
    struct statvfs vfs;
    if (volume_stat(path, &vfs) != 0) {
        HMX_TRACE_E("statvfs(%s) errno(%d)\n", path ? path : "(null)", errno);
        return -1;
    }
    /* f_bavail leaves out blocks reserved for privileged users, so this can be less than all free
       space. The casts make the product 64-bit. */
    return (int64_t)vfs.f_bavail * (int64_t)vfs.f_frsize;
}

/* Line-record editor. */

static HMXFile *open_for_update(const char *path)
{
    /* READ is there to keep the contents; a missing file is created. */
    return HMX_FileOpen(path, HMX_FILE_CREATE | HMX_FILE_RDWR | HMX_FILE_READ);
}

static HMXFile *open_emptied(const char *path)
{
    return HMX_FileOpen(path, HMX_FILE_CREATE | HMX_FILE_RDWR);
}

static int sync_path(const char *path)
{
    HMXFile *f = open_for_update(path);
    if (!f) {
        HMX_TRACE_E("open failed (%s)\n", path);
        return -1;
    }
    HMX_FileSync(f);
    HMX_FileClose(f);
    return 0;
}

int HMX_FEdit_Put(const char *path, const char *text)
{
    if (!path || !text)
        return -1;
    HMXFile *f = open_for_update(path);
    if (!f) {
        HMX_TRACE_E("open failed (%s)\n", path);
        return -1;
    }
    char line[EDIT_PUT_MAX];
    snprintf(line, sizeof(line), "%s\n", text);
    int r = 0;
    /* The stream opens at the start, so without this seek the new line would overwrite the first
       ones. */
    if (HMX_FileSeek(f, 0, HMX_SEEK_END) != 0 || HMX_FileTextWrite(f, line) < 0) {
        HMX_TRACE_E("data write failed. (%s)\n", path);
        r = -1;
    }
    HMX_FileSync(f);
    HMX_FileClose(f);
    return r;
}

/* Copies the lines to keep into temp and renames it over path; skipFirst drops
 * the first line, otherwise the one line that starts with match. */
static int rewrite_lines(const char *path, const char *tempPath, const char *match, int skipFirst)
{
    HMXFile *in = open_for_update(path);
    if (!in) {
        HMX_TRACE_E("open failed (%s)\n", path);
        return -1;
    }
    if (HMX_FileSeek(in, 0, HMX_SEEK_SET) != 0) {
        HMX_TRACE_E("file seek failed\n");
        HMX_FileClose(in);
        return -1;
    }
    /* Emptied on opening, so what an earlier failed run left in the temporary file cannot mix with
       the new lines. */
    HMXFile *out = open_emptied(tempPath);
    if (!out) {
        HMX_TRACE_E("open failed (%s)\n", tempPath);
        HMX_FileClose(in);
        return -1;
    }

    char line[EDIT_LINE_MAX];
    size_t matchLength = match ? strlen(match) : 0;
    int found = 0, inFirst = skipFirst, r = 0;
    while (fgets(line, sizeof(line), in)) {
        size_t length = strlen(line);
        int lineEnds = length > 0 && line[length - 1] == '\n';
        if (inFirst) {
            /* A first line of 600 characters and its newline comes as pieces of 255, 255 and 91;
               only the last ends in a newline, so all three are dropped. */
            inFirst = !lineEnds; /* a long first line is read in pieces */
            continue;
        }
        /* Only the start of the line is compared, so cam1 matches cam10 as well. A second match
           aborts the rewrite, and path keeps its old contents. */
        if (!skipFirst && strncmp(line, match, matchLength) == 0) {
            if (found) {
                HMX_TRACE_E("found same data again\n");
                r = -1;
                break;
            }
            HMX_TRACE_I("found same data(%s)\n", line);
            found = 1;
            continue;
        }
        if (HMX_FileTextWrite(out, line) < 0) {
            HMX_TRACE_E("data move failed. (%s)\n", tempPath);
            r = -1;
            break;
        }
    }
    /* Deleting a line that is not there is a failure and skips the rename, whereas dropping the
       first line of an empty file succeeds. */
    if (r == 0 && !skipFirst && !found) {
        HMX_TRACE_E("can not found same data[%s]\n", match);
        r = -1;
    }
    HMX_FileClose(in);
    /* The new contents must be on disk before the rename; otherwise a crash could leave path
       naming an incomplete file. A failed sync cancels the rename. */
    if (r == 0 && HMX_FileSync(out) != 0)
        r = -1;
    HMX_FileClose(out);
    if (r != 0)
        return r;
    /* rename replaces path in one step but cannot cross file systems, so tempPath must be on the
       same one as path. */
    if (rename(tempPath, path) != 0) {
        HMX_TRACE_E("file rename failed. (%s)to(%s)\n", tempPath, path);
        return -1;
    }
    return sync_path(path);
}

int HMX_FEdit_Del(const char *path, const char *tempPath, const char *text)
{
    if (!path || !tempPath || !text)
        return -1;
    return rewrite_lines(path, tempPath, text, 0);
}

int HMX_FEdit_TrunkUp(const char *path, const char *tempPath)
{
    if (!path || !tempPath)
        return -1;
    /* match may be NULL here because skipFirst keeps the comparison and the not-found check from
       running. */
    return rewrite_lines(path, tempPath, NULL, 1);
}
