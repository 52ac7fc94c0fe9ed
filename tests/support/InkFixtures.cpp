/*
 * Reads back what a test drew: each query snapshots the current image context's premultiplied RGBA
 * bytes, so it sees all drawing done before it. ink bounds the pixels whose alpha is above a
 * threshold, and pixel unpremultiplies one pixel.
 */
#include "tests/support/InkFixtures.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace fixtures {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    platform::beginImageContext(platform::Size{float(width), float(height)});
    context_ = platform::GraphicsContext::current();
}

Canvas::~Canvas() {
    platform::endImageContext();
}

void Canvas::clear() {
    context_->clearRect(platform::makeRect(0, 0, float(width_), float(height_)));
}

std::vector<uint8_t> Canvas::premultiplied() const {
    platform::Ref<platform::Image> image = platform::imageFromCurrentImageContext();
    return image ? image->pixels(platform::ImagePixelFormat::RGBA8Premultiplied)
                 : std::vector<uint8_t>(size_t(width_) * size_t(height_) * 4, 0);
}

InkBox Canvas::ink(uint8_t threshold) const {
    std::vector<uint8_t> pixels = premultiplied();
    // Starts inverted so that the first inked pixel sets all four edges; a lone inked pixel at (3,
    // 5) gives {3, 5, 4, 6}.
    InkBox box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixels[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3] <= threshold) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    // If right is still 0, nothing was inked, and the answer is the all-zero box, which empty()
    // reports.
    if (box.right == 0) box = InkBox{};
    return box;
}

void Canvas::pixel(int x, int y, uint8_t rgba[4]) const {
    std::vector<uint8_t> pixels = premultiplied();
    const uint8_t* p = pixels.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
    uint8_t a = p[3];
    // Truncates: premultiplied 64 at alpha 128 gives 127, and alpha 0 gives black.
    auto un = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, c * 255 / a)) : uint8_t(0); };
    rgba[0] = un(p[0]);
    rgba[1] = un(p[1]);
    rgba[2] = un(p[2]);
    rgba[3] = a;
}

} // namespace fixtures
