// PNG and JPEG files from untrusted bytes: decoded or refused, and a decoded image holds all its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::LogCapture quiet;
    platform::Ref<platform::Image> image = platform::Image::imageWithData(data, size, 1.0f);
    if (!image) return 0;
    if (image->width() <= 0 || image->height() <= 0) std::abort();
    volatile std::uint8_t sum = 0;
    const std::uint8_t* pixels = image->data();
    for (std::size_t i = 0, n = image->bytesPerRow() * std::size_t(image->height()); i < n; ++i)
        sum = sum + pixels[i];
    return 0;
}
