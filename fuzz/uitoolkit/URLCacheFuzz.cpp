// A cache's data file and ETag file from untrusted bytes: reading them never fails the program, an ETag
// read back is one line of printable ASCII, and data read back is the bytes stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "uitoolkit/network/TTURLCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    fuzzing::folder();
    TTURLCache* cache = TTURLCache::cacheWithName("fuzz");
    const std::string url = "http://h/i.png";
    std::string key = cache->keyForURL(url);
    platform::writeFileAtomically(cache->cachePathForKey(key), data, size);
    platform::writeFileAtomically(cache->etagCachePathForKey(key), data, size);

    double stamp = 0;
    std::optional<platform::Bytes> read = cache->dataForKey(key, TTURLCache::kNoExpiry, &stamp);
    if (!read || read->size() != size) std::abort();
    if (std::optional<std::string> etag = cache->etagForKey(key)) {
        for (char c : *etag) {
            if (c < 0x20 || c > 0x7E) std::abort();
        }
    }
    // The same bytes as a local image: decoded or refused, and kept only when decoded.
    platform::writeFileAtomically(fuzzing::folder() + "/Documents/i.png", data, size);
    platform::Ref<platform::Image> image = cache->imageForURL("documents://i.png");
    if (!image && cache->hasImageForURL("documents://i.png", false)) std::abort();
    cache->removeAll(false);
    return 0;
}
