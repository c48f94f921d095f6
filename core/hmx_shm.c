/* Named System V shared memory. The key comes from the CRC-16 of the name;
 * since different names can share a CRC, every segment carries its name and
 * size, and a segment of another name sends the search on to the next key
 * of the same CRC. Errors are printed in red to standard output. */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "hmx_hash.h"
#include "hmx_ring.h"
#include "hmx_thread.h"

#define RED "\033[31m"
#define RESET "\033[0m"
#define SHM_MAGIC 0x484D5853u /* "SXMH" */
#define KEY_PROBES 16
#define INIT_WAIT_MS 200

/* Directly before the caller's area; the name lies before it. */
typedef struct ShmHeader {
    int32_t id;
    uint32_t size;
    uint32_t nameBlock;
    uint32_t magic; /* written last by the creator */
} ShmHeader;
_Static_assert(sizeof(ShmHeader) == 16, "shared memory header size");

static uint64_t round16(uint64_t n)
{
    return (n + 15u) & ~(uint64_t)15u;
}

/* The header once the creator has finished it, or NULL. */
static ShmHeader *ready_header(uint8_t *base, uint32_t nameBlock)
{
    ShmHeader *h = (ShmHeader *)(base + nameBlock);
    for (int waited = 0; waited < INIT_WAIT_MS; waited++) {
        if (__atomic_load_n(&h->magic, __ATOMIC_ACQUIRE) == SHM_MAGIC)
            return h;
        HMX_ThreadSleep(1);
    }
    return NULL;
}

typedef enum { ATTACH_OK, ATTACH_OTHER, ATTACH_FAILED } AttachResult;

/* Attaches the existing segment id when it is the one for name and size. */
static AttachResult attach_existing(int id, const char *name, uint32_t size, uint32_t nameBlock,
                                    uint64_t total, const char *file, int line,
                                    const char *function, key_t key, void **area)
{
    struct shmid_ds ds;
    if (shmctl(id, IPC_STAT, &ds) != 0 || ds.shm_segsz < nameBlock + sizeof(ShmHeader))
        return ATTACH_OTHER;
    uint8_t *base = shmat(id, NULL, 0);
    if (base == (void *)-1) {
        printf("%s%s:%d (%s) shmat failed : name(%s) key(%u) %s\n", RED, file, line, function,
               name, (unsigned)key, RESET);
        return ATTACH_FAILED;
    }
    ShmHeader *h = memcmp(base, name, strlen(name) + 1) == 0 ? ready_header(base, nameBlock)
                                                              : NULL;
    if (!h || h->nameBlock != nameBlock) {
        shmdt(base);
        return ATTACH_OTHER;
    }
    if (h->size != size || ds.shm_segsz != total) {
        printf("%s%s:%d (%s) shm size mismatch : name(%s) key(%u) size(%u) expected(%u) %s\n",
               RED, file, line, function, name, (unsigned)key, h->size, size, RESET);
        shmdt(base);
        return ATTACH_FAILED;
    }
    *area = (uint8_t *)(h + 1);
    return ATTACH_OK;
}

static void *create_segment(int id, const char *name, uint32_t size, uint32_t nameBlock,
                            const char *file, int line, const char *function, key_t key)
{
    uint8_t *base = shmat(id, NULL, 0);
    if (base == (void *)-1) {
        printf("%s%s:%d (%s) shmat failed : name(%s) key(%u) %s\n", RED, file, line, function,
               name, (unsigned)key, RESET);
        shmctl(id, IPC_RMID, NULL);
        return NULL;
    }
    memcpy(base, name, strlen(name) + 1);
    ShmHeader *h = (ShmHeader *)(base + nameBlock);
    h->id = id;
    h->size = size;
    h->nameBlock = nameBlock;
    __atomic_store_n(&h->magic, SHM_MAGIC, __ATOMIC_RELEASE);
    return h + 1;
}

void *HMX_ShmMalloc(const char *name, uint32_t size, uint8_t *created, const char *file,
                    int line, const char *function)
{
    if (!name) {
        printf("%s%s:%d (%s) shmget failed : name(%s) key(%u) %s\n", RED, file, line, function,
               "", 0u, RESET);
        return NULL;
    }
    uint16_t crc = HMX_Hash_crc16(name, (uint32_t)strlen(name));
    uint32_t nameBlock = (uint32_t)round16(strlen(name) + 1);
    uint64_t total = nameBlock + sizeof(ShmHeader) + round16(size);
    for (int probe = 0; probe < KEY_PROBES; probe++) {
        /* Never 0, which is IPC_PRIVATE. */
        key_t key = (key_t)(((uint32_t)(probe + 1) << 16) | crc);
        int id = shmget(key, total, IPC_CREAT | IPC_EXCL | 0600);
        if (id >= 0) {
            void *area = create_segment(id, name, size, nameBlock, file, line, function, key);
            if (area && created)
                *created = 1;
            return area;
        }
        if (errno == EEXIST || errno == EINVAL || errno == EACCES) {
            id = shmget(key, 0, 0600);
            if (id < 0)
                continue; /* another user's segment */
            void *area = NULL;
            AttachResult r = attach_existing(id, name, size, nameBlock, total, file, line,
                                             function, key, &area);
            if (r == ATTACH_OK) {
                if (created)
                    *created = 0;
                return area;
            }
            if (r == ATTACH_FAILED)
                return NULL;
            continue;
        }
        printf("%s%s:%d (%s) shmget failed : name(%s) key(%u) %s\n", RED, file, line, function,
               name, (unsigned)key, RESET);
        return NULL;
    }
    printf("%s%s:%d (%s) shmget failed : name(%s) key(%u) %s\n", RED, file, line, function, name,
           (unsigned)crc, RESET);
    return NULL;
}

void HMX_ShmFree(void *area)
{
    if (!area)
        return;
    ShmHeader *h = (ShmHeader *)area - 1;
    uint8_t *base = (uint8_t *)h - h->nameBlock;
    if (shmctl(h->id, IPC_RMID, NULL) != 0)
        printf("%s shmctl fail (errno = %s) %s\n", RED, strerror(errno), RESET);
    if (shmdt(base) != 0)
        printf("%s shmdt fail (errno = %s) %s\n", RED, strerror(errno), RESET);
}
