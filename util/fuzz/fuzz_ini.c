/* libFuzzer target of the INI files. An input is a flag byte, a key length,
 * a value length, the key, the value, and the rest as the file. The file is
 * parsed, searched and written to, and what the parser reads afterwards is
 * checked against what the write should have done: the first key line of
 * that key gets the value, or a line is appended, and no other key line
 * changes. The same must come back after the write-back and a new open. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hmxutil_ini.h"

#define BUFFER_SIZE 70000 /* more than an input holds */

static char g_path[512];
static char g_key[BUFFER_SIZE], g_value[BUFFER_SIZE];

typedef struct Pairs {
    int count, capacity;
    char **key, **value;
} Pairs;

static char g_dir[400];

static void remove_files(void)
{
    unlink(g_path);
    rmdir(g_dir);
}

/* Each write-back syncs the file and its folder; on a disk the syncs take
 * most of the run, so the file lives in /dev/shm when there is one. */
int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const char *tmp = getenv("TMPDIR");
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
    snprintf(g_dir, sizeof(g_dir), "%s/hmx_fuzz_ini_%d", base, (int)getpid());
    mkdir(g_dir, 0755);
    snprintf(g_path, sizeof(g_path), "%s/a.ini", g_dir);
    atexit(remove_files);
    return 0;
}

static char *copy(const char *text, size_t n)
{
    char *c = malloc(n + 1);
    memcpy(c, text, n);
    c[n] = '\0';
    return c;
}

static void add(Pairs *p, const char *key, const char *value)
{
    if (p->count == p->capacity) {
        p->capacity = p->capacity ? p->capacity * 2 : 16;
        p->key = realloc(p->key, p->capacity * sizeof(char *));
        p->value = realloc(p->value, p->capacity * sizeof(char *));
    }
    p->key[p->count] = copy(key, strlen(key));
    p->value[p->count] = copy(value, strlen(value));
    p->count++;
}

static void clear(Pairs *p)
{
    for (int i = 0; i < p->count; i++) {
        free(p->key[i]);
        free(p->value[i]);
    }
    free(p->key);
    free(p->value);
    memset(p, 0, sizeof(*p));
}

static int same(const Pairs *a, const Pairs *b)
{
    if (a->count != b->count)
        return 0;
    for (int i = 0; i < a->count; i++)
        if (strcmp(a->key[i], b->key[i]) || strcmp(a->value[i], b->value[i]))
            return 0;
    return 1;
}

/* Every key line from the start; each call moves on, so the loop ends. */
static void parse_all(HMXIni *ini, Pairs *out, size_t textLimit)
{
    HMXUtil_INIReset(ini);
    for (size_t n = 0;; n++) {
        if (n > textLimit + 2)
            abort(); /* the parse does not advance */
        uint8_t isKey = 2;
        int more = HMXUtil_INIParseLine(ini, g_key, sizeof(g_key), g_value, sizeof(g_value),
                                        &isKey);
        if (isKey > 1)
            abort();
        if (isKey)
            add(out, g_key, g_value);
        if (!more)
            break;
    }
    HMXUtil_INIReset(ini);
}

/* Small buffers get the start of what large ones get. */
static void parse_cut(HMXIni *ini, const Pairs *full, uint32_t size)
{
    char key[16], value[16];
    int i = 0;
    HMXUtil_INIReset(ini);
    for (;;) {
        uint8_t isKey = 0;
        int more = HMXUtil_INIParseLine(ini, key, size, value, size, &isKey);
        if (isKey) {
            if (i >= full->count || strlen(key) >= size || strlen(value) >= size ||
                strncmp(full->key[i], key, size - 1) || strncmp(full->value[i], value, size - 1))
                abort();
            i++;
        }
        if (!more)
            break;
    }
    if (i != full->count)
        abort();
    HMXUtil_INIReset(ini);
}

static int writable_key(const char *key)
{
    if (!*key)
        return 0;
    for (const char *p = key; *p; p++)
        if (isspace((unsigned char)*p) || strchr("=[;#", *p))
            return 0;
    return 1;
}

static int writable_value(const char *value)
{
    for (const char *p = value; *p; p++)
        if (strchr("\r\n[;#", *p))
            return 0;
    return 1;
}

/* What the parser must read after writing key = value over before. */
static void expect_write(const Pairs *before, const char *key, const char *value, Pairs *out)
{
    while (*value == ' ' || *value == '\t')
        value++;
    int done = 0;
    for (int i = 0; i < before->count; i++) {
        int hit = !done && strcmp(before->key[i], key) == 0;
        add(out, before->key[i], hit ? value : before->value[i]);
        done |= hit;
    }
    if (!done)
        add(out, key, value);
}

/* Writes key = value and checks the result; the new key lines go to now. */
static void write_and_check(HMXIni *ini, Pairs *now, const char *key, const char *value,
                            size_t limit)
{
    int wrote = HMXUtil_INIWrite(ini, key, value);
    if (wrote != (writable_key(key) && writable_value(value)))
        abort();
    if (!wrote)
        return;
    Pairs expected = {0}, after = {0};
    expect_write(now, key, value, &expected);
    parse_all(ini, &after, limit + strlen(key) + strlen(value) + 8);
    if (!same(&expected, &after))
        abort();
    char found[64];
    if (!HMXUtil_INISearch(ini, key, found, sizeof(found)))
        abort();
    clear(now);
    *now = after;
    clear(&expected);
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t flags = data[0];
    size_t keyLength = data[1] % 100, valueLength = data[2] % 200;
    data += 3;
    size -= 3;
    if (keyLength + valueLength > size)
        return 0;
    char *key = copy((const char *)data, keyLength);
    char *value = copy((const char *)data + keyLength, valueLength);
    data += keyLength + valueLength;
    size -= keyLength + valueLength;

    FILE *f = fopen(g_path, "wb");
    if (!f)
        abort();
    fwrite(data, 1, size, f);
    fclose(f);
    const int32_t fixedSizes[] = {0, 0, 100, 3000};
    HMXIniOptions options = {1, fixedSizes[flags & 3], (uint8_t)((flags >> 2) & 1)};
    HMXIni *ini = HMXUtil_INIOpenEx(g_path, &options);
    if (!ini)
        abort();

    Pairs now = {0};
    parse_all(ini, &now, size);
    parse_cut(ini, &now, 1 + ((flags >> 5) & 7));
    /* the search finds the first key line of that key */
    char found[BUFFER_SIZE];
    int hit = HMXUtil_INISearch(ini, key, found, sizeof(found));
    int first = -1;
    for (int i = 0; i < now.count && first < 0; i++)
        if (strcmp(now.key[i], key) == 0)
            first = i;
    if (hit != (first >= 0) || (hit && strcmp(found, now.value[first])))
        abort();

    write_and_check(ini, &now, key, value, size);
    /* and a key the file itself holds */
    if (now.count > 0) {
        const char *own = now.key[(flags >> 3) % now.count];
        char *ownKey = copy(own, strlen(own));
        write_and_check(ini, &now, ownKey, "v2", size + keyLength + valueLength + 8);
        free(ownKey);
    }
    if (HMXUtil_INIClose(ini) != 0)
        abort();

    /* the file now reads as the text did */
    ini = HMXUtil_INIOpen(g_path);
    if (!ini)
        abort();
    Pairs reread = {0};
    parse_all(ini, &reread, 1 << 20);
    if (!same(&now, &reread))
        abort();
    HMXUtil_INIClose(ini);
    clear(&reread);
    clear(&now);
    free(key);
    free(value);
    return 0;
}
