// libFuzzer entry for the byte decoders shared by tile maps and particle textures: the input is decoded as
// base64 text, and its raw bytes are inflated as a zlib or gzip stream.
//
// Seeds: base64 texts with and without padding, over indented lines; gzip and zlib streams of a few KiB
// (fixtures::gzipBytes, fixtures::zlibBytes), cut and whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/Support/ZipUtils.h"
#include "engine/Support/base64.h"
#include "platform/foundation/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    platform::LogCapture quiet;
    unsigned char* decoded = nullptr;
    unsigned int decodedLength = base64Decode(data, unsigned(size), &decoded);
    if (decoded && decodedLength > size) std::abort();
    std::free(decoded);

    unsigned char* inflated = nullptr;
    unsigned int inflatedLength = inflateMemory(data, unsigned(size), &inflated);
    if (inflated && (inflatedLength == 0 || inflatedLength > kInflateMemoryLimit)) std::abort();
    std::free(inflated);
    return 0;
}
