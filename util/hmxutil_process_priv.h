/* Shared by the process and usage helpers of the utility library. */
#ifndef HMXUTIL_PROCESS_PRIV_H
#define HMXUTIL_PROCESS_PRIV_H

#include <stddef.h>
#include <sys/types.h>

/* The newest running process of that name, read from /proc; ownOnly keeps
 * to processes of the caller's user. 0 when none. */
pid_t hmxutil_find_process(const char *name, int ownOnly);

/* Reads a small /proc file into buffer (terminated): bytes read, or -1. */
ssize_t hmxutil_read_proc(const char *path, char *buffer, size_t size);

#endif
