/* Thin wrappers over stdio streams, directories and file attributes with one
 * mode-bit scheme, plus a small line-record editor for text files. */
#ifndef HMX_FILE_H
#define HMX_FILE_H

#include <stdio.h>

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_FILE_CREATE 0x1u
#define HMX_FILE_READ 0x2u
#define HMX_FILE_WRITE 0x4u
#define HMX_FILE_RDWR 0x8u
#define HMX_FILE_APPEND 0x10u
#define HMX_FILE_TEXT 0xF0000000u /* any of these bits: text mode */

#define HMX_SEEK_SET 0
#define HMX_SEEK_CUR 1
#define HMX_SEEK_END 2

typedef FILE HMXFile;
typedef struct HMXDir HMXDir;

typedef struct HMXFileAttr {
    uint8_t isDir;
    int64_t accessTime; /* seconds since 1970 */
    int64_t size;
} HMXFileAttr;

HMX_API HMXFile *HMX_FileOpen(const char *path, uint32_t mode);
HMX_API HMXFile *HMX_fopen(const char *path, const char *mode);
HMX_API void HMX_FileClose(HMXFile *file);
HMX_API int HMX_FileSeek(HMXFile *file, int64_t offset, int origin);
HMX_API int64_t HMX_FileTell(HMXFile *file);
HMX_API size_t HMX_FileRead(HMXFile *file, void *buffer, size_t length);
HMX_API int HMX_FileReadChar(HMXFile *file);
HMX_API char *HMX_FileReadLine(HMXFile *file, char *buffer, int size);
HMX_API char *HMX_fgets(char *buffer, int size, HMXFile *file);
HMX_API int HMX_FileTextWrite(HMXFile *file, const char *text);
HMX_API size_t HMX_FileWrite(HMXFile *file, const void *data, size_t length);
HMX_API int64_t HMX_FileSize(HMXFile *file);
HMX_API int HMX_FileTruncate(HMXFile *file, int64_t length);
HMX_API int HMX_FileSync(HMXFile *file);

HMX_API HMXDir *HMX_FileOpenDir(const char *path);
HMX_API const char *HMX_FileReadDir(HMXDir *dir);
HMX_API int HMX_FileCloseDir(HMXDir *dir);
HMX_API HMXDir *HMX_FileResetDir(HMXDir *dir);
HMX_API int HMX_GetFileAttr(const char *path, HMXFileAttr *attr);
HMX_API int HMX_FileExist(const char *path, int accessMode);
HMX_API int HMX_MakeDir(const char *path);
HMX_API int HMX_Truncate(const char *path, int64_t length);
/* Bytes of the volume that holds the path, and bytes free to a user; -1
 * when the volume cannot be asked. */
HMX_API int64_t HMX_GetDiskSize(const char *path);
HMX_API int64_t HMX_GetFreeDiskSpace(const char *path);

HMX_API int HMX_FEdit_Put(const char *path, const char *text);
HMX_API int HMX_FEdit_Del(const char *path, const char *tempPath, const char *text);
HMX_API int HMX_FEdit_TrunkUp(const char *path, const char *tempPath);

HMX_EXTERN_C_END

#endif
