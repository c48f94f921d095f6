/* INI-style text files: "key = value" lines, section headers and comment
 * lines. A file is read whole at open, parsed and changed in memory, and
 * written back at close when its text changed.
 *
 * A line holding "[", ";" or "#" is a section or comment line; a line
 * holding "=" is a key line: the key runs from its first non-blank
 * character to the first blank, tab or "=", the value from the first
 * character after "=" that is neither blank nor tab to the end of the line.
 * Other lines are skipped. Files of 1 MB or more are refused. */
#ifndef HMXUTIL_INI_H
#define HMXUTIL_INI_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_INI_MAX_FILE 1048576 /* files of this size or more are refused */
#define HMX_INI_BLOCK 2048       /* a fixed size is rounded up to this */

typedef struct HMXIni HMXIni;

typedef struct HMXIniOptions {
    uint8_t writable;  /* writing is refused without it */
    int32_t fixedSize; /* 0: the file keeps its natural size; else it is
                        * padded with zero bytes to this size, rounded up to
                        * 2048 and at least the file's size at open */
    uint8_t lock;      /* hold an exclusive flock on the file while writing */
} HMXIniOptions;

/* Read only. NULL when the file cannot be read or is too large. */
HMX_API HMXIni *HMXUtil_INIOpen(const char *path);
/* With writable options a missing file is created first (and its folder,
 * one level). A fixed size that could not be read back (1 MB or more) is
 * refused. */
HMX_API HMXIni *HMXUtil_INIOpenEx(const char *path, const HMXIniOptions *options);

/* The line at the parse position, then the position moves past it. For a
 * key line the key and the value are copied into the buffers (cut to fit,
 * always terminated) and *isKey is 1; for any other line both buffers are
 * empty and *isKey 0. Returns 1 while lines remain, 0 at the end. */
HMX_API int HMXUtil_INIParseLine(HMXIni *ini, char *key, uint32_t keySize, char *value,
                                 uint32_t valueSize, uint8_t *isKey);
/* The value of the first key line from the parse position whose key equals
 * key exactly (case-sensitive), cut to fit value; empty when there is none.
 * The parse position goes back to the start either way. */
HMX_API int HMXUtil_INISearch(HMXIni *ini, const char *key, char *value, uint32_t valueSize);
/* Parse position back to the start; returns ini. */
HMX_API HMXIni *HMXUtil_INIReset(HMXIni *ini);
/* Sets the value of the first key line whose key is key (the same match as
 * HMXUtil_INISearch, from the start), keeping every other byte of the text;
 * appends "key = value" when there is none. A key holding white space, "=",
 * "[", ";" or "#", and a value holding a line end, "[", ";" or "#", could not
 * be read back and are refused. 1 when the text was changed, else 0. */
HMX_API int HMXUtil_INIWrite(HMXIni *ini, const char *key, const char *value);
/* Writes a changed text back (a temporary file in the same folder renamed
 * over the file) and frees the handle. 0, or HMX_ERR_CREATE / HMX_ERR_WRITE
 * when the write-back failed; the file is then left as it was. NULL gives 0. */
HMX_API int HMXUtil_INIClose(HMXIni *ini);

HMX_EXTERN_C_END

#endif
