/*
 * Helpers that read rendered images back for assertions. pixelAt converts one pixel to straight
 * RGBA using the image's own conversion, near compares colours one component at a time, and
 * saveRender writes a PNG only when the environment names a folder.
 */
#include "tests/support/RenderFixtures.h"

#include <cstdlib>

#include "platform/ui/Renderer.h"

using platform::Ref;

namespace fixtures {

Rgba8 pixelAt(const platform::Image* image, int x, int y) {
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return Rgba8{0, 0, 0, 0};
    // One pixel as an image of its own, converted by the image's own rules.
    int bpp = platform::bytesPerPixel(image->pixelFormat());
    const uint8_t* at = image->data() + size_t(y) * image->bytesPerRow() + size_t(x) * size_t(bpp);
    // Wrapping only that pixel as a 1×1 image, whose row is one pixel long, lets pixels(RGBA8)
    // apply the same format rules it would apply to the whole image.
    Ref<platform::Image> one =
        platform::Image::imageWithPixels(at, 1, 1, size_t(bpp), image->pixelFormat(), image->scale());
    std::vector<uint8_t> p = one->pixels(platform::ImagePixelFormat::RGBA8);
    return Rgba8{p[0], p[1], p[2], p[3]};
}

// Components become int before subtracting, so a difference never wraps, and the bound is
// inclusive: 200 against 206 passes at the default tolerance of 6.
bool near(Rgba8 a, Rgba8 e, int tolerance) {
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance && std::abs(a.a - e.a) <= tolerance;
}

void saveRender(const platform::Image* image, const std::string& name) {
    const char* dir = std::getenv("PARKDASH_SAVE_RENDERS");
    // An unset or empty variable writes nothing.
    if (dir && *dir) platform::Renderer::writePNG(image, std::string(dir) + "/" + name + ".png");
}

} // namespace fixtures
