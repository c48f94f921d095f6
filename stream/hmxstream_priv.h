/* Calls between the stream layer and the writers inside the container
 * library; not exported. */
#ifndef HMXSTREAM_PRIV_H
#define HMXSTREAM_PRIV_H

#include "hmx_stream_buf.h"
#include "hmx_stream_file.h"

/* Cuts a file opened for writing at size, after the write cache has
 * reached it: a writer ending inside an older, longer file drops a rest
 * too small to be covered by a chunk or box of its own. 0 or a code. */
int32_t hmxstream_file_truncate(HMXStreamFile *file, uint32_t size);
int32_t hmxstream_truncate(HMXStreamBuf *stream, uint32_t size);

#endif
