// The stream cache file is untrusted: any bytes load as a cache whose every entry holds a request with its
// parameters, or as an empty cache; never a crash or an assertion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "social/FacebookStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    fuzzing::folder();
    platform::createDirectory(platform::Sandbox::caches());
    if (!fuzzing::writeTo(platform::Sandbox::caches() + "/" + FacebookStream::kCacheFileName, data, size))
        return 0;
    FacebookStream::resetCache();
    FacebookStream::loadCache(FacebookStream::kCacheFileName);
    // A known key of the seeds: when present, it must be a whole entry.
    if (auto entry = FacebookStream::readCacheRequestForKey("getStreamWithProfilesByKeysource_id111")) {
        if (!entry->request()) std::abort();
    }
    return 0;
}
