/*
 * Inflates a zlib or gzip buffer into a heap buffer that starts at 256 KiB and doubles whenever
 * inflate fills it, up to kInflateMemoryLimit. inflateMemory_ reports a zlib status and the byte
 * count, logging once for each kind of failure. inflateMemory wraps it, freeing the buffer and
 * answering 0 on any error or on an empty result.
 */
#include "engine/Support/ZipUtils.h"

#include <cstdlib>

#include <zlib.h>

#include "platform/foundation/Log.h"

namespace {

constexpr unsigned int kInitialBufferSize = 256 * 1024;
// 15 window bits plus 32: a zlib or a gzip header is detected.
constexpr int kWindowBits = 15 + 32;

} // namespace

int inflateMemory_(const unsigned char* in, unsigned int inLength, unsigned char** out,
                   unsigned int* outLength) {
    unsigned int bufferSize = kInitialBufferSize;
    *outLength = 0;
    *out = static_cast<unsigned char*>(std::malloc(bufferSize));
    if (!*out) return Z_MEM_ERROR;

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = *out;
    stream.avail_out = bufferSize;
    int status = inflateInit2(&stream, kWindowBits);
    if (status != Z_OK) return status;

    for (;;) {
        // Totals before the call, to tell whether the call moved any data.
        uLong inBefore = stream.total_in, outBefore = stream.total_out;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            *outLength = bufferSize - stream.avail_out;
            // inflateEnd answers Z_OK after a normal end, and that becomes the success status.
            return inflateEnd(&stream);
        }
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR) {
            platform::log("inflateMemory: %s", status == Z_NEED_DICT   ? "a preset dictionary is needed"
                                               : status == Z_MEM_ERROR ? "out of memory"
                                                                       : "corrupt data");
            inflateEnd(&stream);
            return status == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR;
        }
        // A stream cut before its end makes no progress once the input is used up; without this stop the
        // buffer would grow until memory runs out.
        bool stalled = stream.total_in == inBefore && stream.total_out == outBefore;
        if (status == Z_BUF_ERROR || (stalled && stream.avail_in == 0) ||
            (stream.avail_out != 0 && stream.avail_in == 0)) {
            platform::log("inflateMemory: the data ends before the end of the stream");
            inflateEnd(&stream);
            return Z_DATA_ERROR;
        }
        // Output room is left and input remains, since the check above has ruled out empty input:
        // inflate again.
        if (stream.avail_out != 0) continue;

        // Example: 256 KiB doubles eight times to reach 64 MiB; a full buffer of that size is not
        // grown again.
        if (bufferSize >= kInflateMemoryLimit) {
            // Only the trailer may be left: that needs no output space.
            if (inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END) {
                *outLength = bufferSize;
                return inflateEnd(&stream);
            }
            platform::log("inflateMemory: the data inflates to more than %u bytes", kInflateMemoryLimit);
            inflateEnd(&stream);
            return Z_DATA_ERROR;
        }
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(*out, bufferSize * 2));
        if (!grown) {
            inflateEnd(&stream);
            return Z_MEM_ERROR;
        }
        *out = grown;
        // The new half starts after the old bytes; bufferSize is doubled last because both lines
        // above need the old size.
        stream.next_out = grown + bufferSize;
        stream.avail_out = bufferSize;
        bufferSize *= 2;
    }
}

unsigned int inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    unsigned int length = 0;
    int status = inflateMemory_(in, inLength, out, &length);
    if (status != Z_OK || length == 0) {
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return length;
}
