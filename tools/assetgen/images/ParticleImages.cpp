/*
 * Draws the particle texture as raw RGBA pixels and saves it as a PNG. drawFireImage derives each
 * pixel's alpha from its distance to the centre, and writeFireImage makes the target folder when
 * it is missing before writing the encoded image atomically.
 */
#include "tools/assetgen/images/ParticleImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace assetgen {

platform::Ref<platform::Image> drawFireImage() {
    constexpr int size = kFireImageSize;
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    const float centre = size / 2.0f, radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the image's, 0 at the middle and 1 at the edge.
            float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / radius;
            // t is 1 at the centre and 0 at or beyond the edge circle, so the corners (d up to
            // about 1.41) come out fully transparent.
            float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smooth fall-off: a soft edge without a visible rim.
            float alpha = t * t * (3 - 2 * t);
            uint8_t* p = &pixels[(size_t(y) * size + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // Colour stays white so that blending can tint it, and only alpha varies; halfway out,
            // d = 0.5 gives t = 0.5, alpha 0.5 and a byte of 128.
            p[3] = uint8_t(std::lround(alpha * 255));
        }
    }
    return platform::Image::imageWithPixels(std::move(pixels), size, size, platform::ImagePixelFormat::RGBA8);
}

bool writeFireImage(const std::string& folder) {
    auto image = drawFireImage();
    if (!image) return false;
    // Creation is tried only when the folder is missing, and an existing folder is reused.
    if (!platform::isDirectory(folder) && !platform::createDirectory(folder)) {
        platform::log("assetgen: cannot make the folder %s", folder.c_str());
        return false;
    }
    const std::string path = platform::stringByAppendingPathComponent(folder, kFireImageName);
    if (!platform::writeFileAtomically(path, image->pngRepresentation())) {
        platform::log("assetgen: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
