// Sprite-frame lists (property lists of formats 0 to 3) from untrusted bytes, added to the shared cache
// without a texture: frames or refusals, never a crash.
#include <cstddef>
#include <cstdint>

#include "engine/CCSpriteFrameCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Value list = platform::readPropertyList(data, size, "frame list");
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithDictionary(list, nullptr);
    cache->removeSpriteFrames();
    return 0;
}
