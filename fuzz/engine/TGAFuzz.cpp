// TGA files from untrusted bytes (the tile-map atlas reads them): loaded or given an error status, and
// never an allocation larger than the file could fill.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/Support/TGAlib.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzzing::writeInput("image.tga", data, size);
    if (path.empty()) return 0;
    sImageTGA* image = tgaLoad(path.c_str());
    if (!image) return 0;
    if (image->status == TGAStatusOK) {
        if (!image->imageData || image->width <= 0 || image->height <= 0) std::abort();
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0,
                         n = std::size_t(image->width) * std::size_t(image->height) * (image->pixelDepth / 8);
             i < n; ++i)
            sum = sum + image->imageData[i];
    }
    tgaDestroy(image);
    return 0;
}
