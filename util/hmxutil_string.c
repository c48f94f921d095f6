/* Text helpers: numbers, case, copies, line scanners, hexadecimal, Base64
 * and start-code search. Every scanner stops at the end of its line and
 * every writer stays inside the size it is given. */
#define HMX_TRACE_MODULE "hmxutil_string"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_string.h"

/* Number tokens are copied into a work buffer of this size. */
#define NUMBER_WORK_SIZE 20

static int is_line_end(char c)
{
    return c == '\0' || c == '\r' || c == '\n';
}

static int is_blank(char c)
{
    return c == ' ' || c == '\t';
}

static int is_digit(char c)
{
    return c >= '0' && c <= '9';
}

static int is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int is_hex(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

uint32_t HMX_ATOI(const char *text)
{
    uint32_t value = 0;
    if (!text)
        return 0;
    for (; *text; text++)
        value = value * 10u + (uint32_t)(uint8_t)(*text - '0');
    return value;
}

uint32_t HMX_ATOI_MS(const char *text)
{
    uint32_t seconds = 0, millis = 0;
    if (!text)
        return 0;
    while (*text && *text != '.')
        seconds = seconds * 10u + (uint32_t)(uint8_t)(*text++ - '0');
    if (*text == '.') {
        text++;
        for (int i = 0; i < 3; i++) {
            millis *= 10u;
            if (*text)
                millis += (uint32_t)(uint8_t)(*text++ - '0');
        }
    }
    return seconds * 1000u + millis;
}

/* Two characters at text as a number; fewer when the text ends first. */
static uint32_t two_digits(const char *text)
{
    uint32_t value = 0;
    for (int i = 0; i < 2 && text[i]; i++)
        value = value * 10u + (uint32_t)(uint8_t)(text[i] - '0');
    return value;
}

uint32_t HMX_ATOI_TS(const char *text)
{
    if (!text)
        return 0;
    size_t n = strlen(text);
    uint32_t value = two_digits(text) * 3600000u;
    if (n > 3)
        value += two_digits(text + 3) * 60000u;
    if (n > 6)
        value += HMX_ATOI_MS(text + 6);
    return value;
}

uint32_t HMX_ATOI_HEX(const char *text)
{
    uint32_t value = 0;
    if (!text)
        return 0;
    for (; *text; text++) {
        char c = *text;
        uint32_t digit;
        if (c >= 'a' && c <= 'f')
            digit = (uint32_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = (uint32_t)(c - 'A' + 10);
        else
            digit = (uint32_t)(uint8_t)(c - '0');
        value = value * 16u + digit;
    }
    return value;
}

char *HMX_strrev(char *text)
{
    if (!text || !*text)
        return text;
    size_t i = 0, j = strlen(text) - 1;
    while (i < j) {
        char t = text[i];
        text[i++] = text[j];
        text[j--] = t;
    }
    return text;
}

char *HMX_ITOA(int value, char *buffer)
{
    if (!buffer)
        return NULL;
    /* Unsigned magnitude: the most negative int has no positive twin. */
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    size_t n = 0;
    do {
        buffer[n++] = (char)('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude);
    if (value < 0)
        buffer[n++] = '-';
    buffer[n] = '\0';
    return HMX_strrev(buffer);
}

char *HMXUtilStrntolower(char *buffer, uint32_t n)
{
    if (!buffer)
        return NULL;
    for (uint32_t i = 0; i < n; i++)
        buffer[i] = fold(buffer[i]);
    return buffer;
}

char *HMXUtilStrntoupper(char *buffer, uint32_t n)
{
    if (!buffer)
        return NULL;
    for (uint32_t i = 0; i < n; i++)
        if (buffer[i] >= 'a' && buffer[i] <= 'z')
            buffer[i] = (char)(buffer[i] - 'a' + 'A');
    return buffer;
}

int HMXUtilStrnicmp(const char *a, const char *b, uint32_t n)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (uint32_t i = 0; i < n; i++) {
        uint8_t x = (uint8_t)fold(a[i]), y = (uint8_t)fold(b[i]);
        if (x != y)
            return (int)x - (int)y;
        if (!x)
            break;
    }
    return 0;
}

int HMXUtilStricmp(const char *a, const char *b)
{
    return HMXUtilStrnicmp(a, b, UINT32_MAX);
}

char *HMXUtilStrdupn(const char *text, uint32_t n)
{
    if (!text || n == UINT32_MAX)
        return NULL;
    size_t len = strnlen(text, n);
    char *copy = HMX_MALLOC((size_t)n + 1);
    if (!copy) {
        HMX_TRACE_E("Out of memory (%u)\n", n + 1);
        return NULL;
    }
    memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

char *HMXUtilStrdup(const char *text)
{
    if (!text)
        return NULL;
    size_t len = strlen(text);
    if (len >= UINT32_MAX)
        return NULL;
    return HMXUtilStrdupn(text, (uint32_t)len);
}

char *HMXUtilStrmcat(const char *a, const char *b)
{
    if (!a)
        return NULL;
    size_t la = strlen(a), lb = b ? strlen(b) : 0;
    if ((uint64_t)la + lb + 1 > UINT32_MAX)
        return NULL;
    char *out = HMX_MALLOC(la + lb + 1);
    if (!out) {
        HMX_TRACE_E("Out of memory (%zu)\n", la + lb + 1);
        return NULL;
    }
    memcpy(out, a, la);
    if (lb)
        memcpy(out + la, b, lb);
    out[la + lb] = '\0';
    return out;
}

const char *HMXUtilStrFindString(const char *text, const char *key)
{
    if (!text || !key)
        return NULL;
    size_t n = strlen(key);
    for (const char *p = text;; p++) {
        if (strncmp(p, key, n) == 0) {
            /* The key itself must stay on this line. */
            for (size_t i = 0; i < n; i++)
                if (is_line_end(p[i]))
                    return NULL;
            return p;
        }
        if (is_line_end(*p))
            return NULL;
    }
}

typedef int (*CharClass)(const char *p);

static int class_dec(const char *p)
{
    return is_digit(*p);
}

static int class_hex(const char *p)
{
    return is_hex(*p);
}

static int class_float(const char *p)
{
    return is_digit(*p) || *p == '.';
}

static int class_time(const char *p)
{
    return is_digit(*p) || *p == '.' || *p == ':';
}

static int class_string(const char *p)
{
    return is_letter(*p) || is_digit(*p) || *p == '.' || *p == '-' || *p == '_';
}

static int class_safe(const char *p)
{
    return (*p && strchr("@'`-./:?\"#$&*,=[]^_{|}+~", *p)) || is_letter(*p) || is_digit(*p);
}

static int class_base64(const char *p)
{
    return is_letter(*p) || is_digit(*p) || *p == '/' || *p == '+' || *p == '=' || *p == ',';
}

/* Finds the first run of class characters on the line from text. An
 * optional minus sign starts a run only when a digit follows it. */
static const char *scan_token(const char *text, CharClass inClass, int signedNumber,
                              const char **start, uint32_t *length)
{
    const char *p = text;
    for (;; p++) {
        if (is_line_end(*p))
            return NULL;
        if (inClass(p) || (signedNumber && *p == '-' && is_digit(p[1])))
            break;
    }
    const char *begin = p;
    if (signedNumber && *p == '-')
        p++;
    while (!is_line_end(*p) && inClass(p))
        p++;
    if (start)
        *start = begin;
    if (length)
        *length = (uint32_t)(p - begin);
    return p;
}

static const char *scan_after_key(const char *line, const char *key)
{
    if (!line)
        return NULL;
    if (!key)
        return line;
    const char *at = HMXUtilStrFindString(line, key);
    return at ? at + strlen(key) : NULL;
}

typedef uint32_t (*NumberParse)(const char *text);

static const char *scan_number(const char *line, const char *key, CharClass inClass,
                               int signedNumber, NumberParse parse, int *value)
{
    const char *from = scan_after_key(line, key);
    const char *start;
    uint32_t length;
    if (!from)
        return NULL;
    const char *end = scan_token(from, inClass, signedNumber, &start, &length);
    if (!end)
        return NULL;
    int negative = signedNumber && *start == '-';
    if (negative) {
        start++;
        length--;
    }
    char work[NUMBER_WORK_SIZE];
    if (length > NUMBER_WORK_SIZE - 1)
        length = NUMBER_WORK_SIZE - 1;
    memcpy(work, start, length);
    work[length] = '\0';
    uint32_t v = parse(work);
    if (value)
        *value = negative ? (int)(0u - v) : (int)v;
    return end;
}

const char *HMXUtilStrGetDecNumber(const char *line, const char *key, int *value)
{
    return scan_number(line, key, class_dec, 0, HMX_ATOI, value);
}

const char *HMXUtilStrGetIntNumber(const char *line, const char *key, int *value)
{
    return scan_number(line, key, class_dec, 1, HMX_ATOI, value);
}

const char *HMXUtilStrGetHexNumber(const char *line, const char *key, int *value)
{
    return scan_number(line, key, class_hex, 0, HMX_ATOI_HEX, value);
}

const char *HMXUtilStrGetFloatNumber(const char *line, const char *key, int *value)
{
    return scan_number(line, key, class_float, 0, HMX_ATOI_MS, value);
}

const char *HMXUtilStrGetTimeNumber(const char *line, const char *key, int *value)
{
    return scan_number(line, key, class_time, 0, HMX_ATOI_TS, value);
}

const char *HMXUtilStrGetString(const char *text, const char **start, uint32_t *length)
{
    return text ? scan_token(text, class_string, 0, start, length) : NULL;
}

const char *HMXUtilStrGetHexString(const char *text, const char **start, uint32_t *length)
{
    return text ? scan_token(text, class_hex, 0, start, length) : NULL;
}

const char *HMXUtilStrGetAddress(const char *text, const char **start, uint32_t *length)
{
    if (!text)
        return NULL;
    const char *scheme = HMXUtilStrFindString(text, "://");
    return scan_token(scheme ? scheme + 3 : text, class_string, 0, start, length);
}

const char *HMXUtilStrGetSafeString(const char *text, const char **start, uint32_t *length)
{
    return text ? scan_token(text, class_safe, 0, start, length) : NULL;
}

const char *HMXUtilBase64GetString(const char *text, const char **start, uint32_t *length)
{
    return text ? scan_token(text, class_base64, 0, start, length) : NULL;
}

int HMXUtilStrIsDecNumber(const char *text)
{
    if (!text)
        return 0;
    while (is_blank(*text))
        text++;
    return is_digit(*text);
}

char *HMXUtilStrGetLine(char *text, uint32_t *length)
{
    if (!text)
        return NULL;
    while (is_blank(*text))
        text++;
    char *p = text;
    for (;;) {
        if (*p == '\0')
            break;
        if (*p == '\n') {
            if (is_blank(p[1])) {
                /* A folded line: the break becomes blanks and the line goes on. */
                *p = ' ';
                if (p > text && p[-1] == '\r')
                    p[-1] = ' ';
                p++;
                continue;
            }
            p++;
            break;
        }
        p++;
    }
    if (length)
        *length = (uint32_t)(p - text);
    return p;
}

const char *HMXUtilStrGetContext(const char *text, const char **start, uint32_t *length)
{
    if (!text)
        return NULL;
    while (is_blank(*text))
        text++;
    const char *p = text;
    while (!is_line_end(*p))
        p++;
    if (start)
        *start = text;
    if (length)
        *length = (uint32_t)(p - text);
    return p;
}

static int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0; /* not a hexadecimal digit: counts as 0 */
}

uint32_t HMXUtil_ConvStrToBin(char *hex, uint32_t n, uint8_t *buffer)
{
    if (!hex || !buffer)
        return 0;
    n &= ~1u; /* an odd last character has no partner */
    HMXUtilStrntolower(hex, n);
    for (uint32_t i = 0; i < n; i += 2)
        buffer[i / 2] = (uint8_t)(hex_value(hex[i]) << 4 | hex_value(hex[i + 1]));
    return n / 2;
}

char *HMXUtil_ConvBinToStr(const uint8_t *bytes, uint32_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    if (!bytes || n > (UINT32_MAX - 1) / 2)
        return NULL;
    char *out = HMX_MALLOC((size_t)n * 2 + 1);
    if (!out) {
        HMX_TRACE_E("Out of memory (%u)\n", n * 2 + 1);
        return NULL;
    }
    for (uint32_t i = 0; i < n; i++) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    out[(size_t)n * 2] = '\0';
    return out;
}

static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char *HMXUtilBase64Encoding(const uint8_t *bytes, uint32_t n, uint32_t *length)
{
    if (!bytes && n)
        return NULL;
    uint64_t size = ((uint64_t)n + 2) * 4 / 3 + 2;
    if (size > UINT32_MAX)
        return NULL;
    char *out = HMX_MALLOC(size);
    if (!out) {
        HMX_TRACE_E("Out of memory (%llu)\n", (unsigned long long)size);
        return NULL;
    }
    uint32_t o = 0, i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t)bytes[i] << 16 | (uint32_t)bytes[i + 1] << 8 | bytes[i + 2];
        out[o++] = kBase64[v >> 18];
        out[o++] = kBase64[(v >> 12) & 0x3F];
        out[o++] = kBase64[(v >> 6) & 0x3F];
        out[o++] = kBase64[v & 0x3F];
    }
    if (n - i == 1) {
        uint32_t v = (uint32_t)bytes[i] << 16;
        out[o++] = kBase64[v >> 18];
        out[o++] = kBase64[(v >> 12) & 0x3F];
        out[o++] = '=';
        out[o++] = '=';
    } else if (n - i == 2) {
        uint32_t v = (uint32_t)bytes[i] << 16 | (uint32_t)bytes[i + 1] << 8;
        out[o++] = kBase64[v >> 18];
        out[o++] = kBase64[(v >> 12) & 0x3F];
        out[o++] = kBase64[(v >> 6) & 0x3F];
        out[o++] = '=';
    }
    out[o] = '\0';
    if (length)
        *length = o;
    return out;
}

static int base64_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

/* Decodes groups of four significant characters from text[0, length) into
 * at most capacity bytes. Stops at a group that begins with "=", after a
 * padded group, at a comma right after a group, at a NUL, or when the next
 * group would not fit. */
static const char *base64_decode(const char *text, uint32_t length, uint8_t *out,
                                 uint32_t capacity, uint32_t *bytes)
{
    uint32_t pos = 0, produced = 0;
    const char *after = text;
    while (length - pos >= 4) {
        char group[4];
        uint32_t got = 0, p = pos;
        while (got < 4 && p < length && text[p]) {
            char c = text[p++];
            if (c == '=' || base64_value(c) >= 0)
                group[got++] = c;
        }
        if (got < 4 || group[0] == '=' || group[1] == '=')
            break;
        uint32_t count = group[2] == '=' ? 1 : group[3] == '=' ? 2 : 3;
        if (capacity - produced < count)
            break;
        uint32_t v = (uint32_t)base64_value(group[0]) << 18 | (uint32_t)base64_value(group[1]) << 12;
        if (count > 1)
            v |= (uint32_t)base64_value(group[2]) << 6;
        if (count > 2)
            v |= (uint32_t)base64_value(group[3]);
        out[produced++] = (uint8_t)(v >> 16);
        if (count > 1)
            out[produced++] = (uint8_t)(v >> 8);
        if (count > 2)
            out[produced++] = (uint8_t)v;
        pos = p;
        after = text + pos;
        if (count < 3 || (pos < length && text[pos] == ','))
            break;
    }
    if (bytes)
        *bytes = produced;
    return after;
}

const char *HMXUtilBase64Decoding(const char *text, uint8_t *buffer, uint32_t length,
                                  uint32_t *bytes)
{
    if (bytes)
        *bytes = 0;
    if (!text || !buffer)
        return text;
    return base64_decode(text, length, buffer, length / 4 * 3, bytes);
}

uint8_t *HMXUtilBase64ConvToBin(const char *text, uint32_t length, uint32_t *bytes)
{
    if (bytes)
        *bytes = 0;
    if (!text)
        return NULL;
    uint8_t *out = HMX_MALLOC(length ? length : 1);
    if (!out) {
        HMX_TRACE_E("Out of memory (%u)\n", length);
        return NULL;
    }
    base64_decode(text, length, out, length / 4 * 3, bytes);
    return out;
}

uint32_t HMXUtilBase64ConvToBinWLen(const char *text, uint32_t length, uint8_t *buffer,
                                    uint32_t size)
{
    uint32_t written = 0;
    if (!text || !buffer)
        return 0;
    const char *p = text;
    const char *end = text + length;
    while (p < end && *p && size - written > 2) {
        uint32_t decoded = 0;
        const char *after = base64_decode(p, (uint32_t)(end - p), buffer + written + 2,
                                          size - written - 2, &decoded);
        if (!decoded)
            break;
        buffer[written] = (uint8_t)decoded;
        buffer[written + 1] = (uint8_t)(decoded >> 8);
        written += 2 + decoded;
        /* On to the next group list, never past the line's end; every round
         * moves forward, so the walk ends. */
        while (after < end && *after && *after != ',' && !is_line_end(*after))
            after++;
        if (after >= end || *after != ',')
            break;
        p = after + 1;
        if (p >= end || is_line_end(*p))
            break;
    }
    return written;
}

int HMXUtil_FindStartCode(const uint8_t **buffer, uint32_t *length, uint32_t *code)
{
    if (!buffer || !*buffer || !length)
        return 0;
    const uint8_t *p = *buffer;
    uint32_t n = *length;
    while (n > 4) {
        if (p[0] == 0 && p[1] == 0 && p[2] == 1) {
            if (code)
                *code = 0x100u | p[3];
            *buffer = p;
            *length = n;
            return 1;
        }
        p++;
        n--;
    }
    *buffer = p;
    *length = n;
    return 0;
}

int HMXUtil_FindStartCode2(const uint8_t **buffer, uint32_t *length, uint32_t code)
{
    if (!buffer || !*buffer || !length)
        return 0;
    const uint8_t *p = *buffer;
    uint32_t n = *length;
    while (n > 4) {
        uint32_t v = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
        if (v == code) {
            *buffer = p;
            *length = n;
            return 1;
        }
        p++;
        n--;
    }
    *buffer = p;
    *length = n;
    return 0;
}
