/* String helpers shared by the libraries; none of them traces. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "hmx_string.h"

/* Small text helpers, each complete on its own: a search for the last occurrence, bounded
   formatting, a four-character code as text and the cutting out of a middle part. The cutting uses
   the search for both of its marks. */
char *HMX_strrstr(const char *string, const char *text)
{
    if (!string || !text || !*string || !*text)
        return NULL;
    size_t n = strlen(string), m = strlen(text);
    if (m > n)
        return NULL;
    /* The test comes before the decrement, so offset 0 is still tried and the unsigned index never
       wraps. "abcabc" with "bc" starts at offset 4 and hits at once. */
    for (size_t i = n - m + 1; i-- > 0;) {
        if (memcmp(string + i, text, m) == 0)
            return (char *)(string + i);
    }
    return NULL;
}

int HMX_snprintf(char *buffer, size_t size, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buffer, size, format, ap);
    va_end(ap);
    return n;
}

char *HMX_FourCC_String(uint32_t code, char *buffer)
{
    /* Used when no buffer is given, so the next such call overwrites the text. A caller's own
       buffer needs 5 bytes. */
    static char shared[5];
    char *out = buffer ? buffer : shared;
    /* Lowest byte first: 0x34363248 becomes "H264". */
    for (int i = 0; i < 4; i++)
        out[i] = (char)((code >> (8 * i)) & 0xFF);
    out[4] = '\0';
    return out;
}

char *HMX_strtrim(const char *string, const char *startText, const char *endText,
                  char *buffer, size_t bufferSize)
{
    if (!string || !startText || !endText || !buffer || bufferSize == 0)
        return NULL;
    const char *begin = HMX_strrstr(string, startText);
    /* Skips one character of the mark: "/a/b.c" with "/" and "." gives "b". */
    begin = begin ? begin + 1 : string;
    const char *end = HMX_strrstr(begin, endText);
    size_t length = end ? (size_t)(end - begin) : strlen(begin);
    if (length >= bufferSize)
        length = bufferSize - 1;
    memcpy(buffer, begin, length);
    buffer[length] = '\0';
    return buffer;
}

/* No wide-character conversion is needed on this platform; the callers only
 * hand the result on. */
static char s_wideBuffer[4];

void *HMX_char2Wchar(const char *source)
{
    return s_wideBuffer;
}

char *HMX_Wchar2char(const void *source)
{
    return s_wideBuffer;
}

const void *HMX_Wchar2charcopy(void *unused, const void *source)
{
    return source;
}
