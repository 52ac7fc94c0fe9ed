// Image files from untrusted bytes made into textures, the way sprites load them: decoded and uploaded
// or refused, never a crash.
#include <cstddef>
#include <cstdint>

#include "engine/CCTexture2D.h"
#include "fuzz/engine/FuzzGL.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzzing::haveGL()) return 0;
    platform::LogCapture quiet;
    platform::Ref<platform::Image> image = platform::Image::imageWithData(data, size, 1.0f);
    if (!image) return 0;
    auto texture = platform::make<CCTexture2D>();
    texture->initWithImage(image.get());
    return 0;
}
